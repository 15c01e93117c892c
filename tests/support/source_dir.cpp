/*
 * Hands out paths fixed at build time; each macro must expand to a plain string literal, as
 * QStringLiteral forms its string during compilation.
 */
#include "support/source_dir.h"

QString sourceDir() { return QStringLiteral(POS_SOURCE_DIR); }

QString webEngineModuleFile() { return QStringLiteral(POS_WEB_ENGINE_MODULE_FILE); }
QString soundModuleFile() { return QStringLiteral(POS_SOUND_MODULE_FILE); }
QString cryptoModuleFile() { return QStringLiteral(POS_CRYPTO_MODULE_FILE); }
QString systemPrintingModuleFile() { return QStringLiteral(POS_SYSTEM_PRINTING_MODULE_FILE); }
QString serialPortModuleFile() { return QStringLiteral(POS_SERIAL_PORT_MODULE_FILE); }

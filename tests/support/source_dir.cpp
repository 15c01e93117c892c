#include "support/source_dir.h"

QString sourceDir() { return QStringLiteral(POS_SOURCE_DIR); }

QString webEngineModuleFile() { return QStringLiteral(POS_WEB_ENGINE_MODULE_FILE); }
QString soundModuleFile() { return QStringLiteral(POS_SOUND_MODULE_FILE); }
QString cryptoModuleFile() { return QStringLiteral(POS_CRYPTO_MODULE_FILE); }

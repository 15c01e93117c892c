/*
 * Hands out two program paths that the build defines as macros.
 */
#include "ui/app/pos_terminal_path.h"

QString posTerminalPath() { return QStringLiteral(POS_TERMINAL_PATH); }

QString fakeCardTerminalPath() { return QStringLiteral(FAKE_CARD_TERMINAL_PATH); }

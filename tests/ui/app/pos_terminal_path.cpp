#include "ui/app/pos_terminal_path.h"

QString posTerminalPath() { return QStringLiteral(POS_TERMINAL_PATH); }

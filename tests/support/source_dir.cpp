#include "support/source_dir.h"

QString sourceDir() { return QStringLiteral(POS_SOURCE_DIR); }

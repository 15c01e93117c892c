#include "utils/async/spawn.h"

#include <QDebug>

void spawn_detail::logEscaped(const QByteArray& owner, const char* what) {
  qWarning().noquote() << "Background step of" << QString::fromUtf8(owner)
                       << "failed:" << QString::fromUtf8(what);
}

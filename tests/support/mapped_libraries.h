#pragma once

#include <QByteArray>
#include <QFile>

// Whether a shared library whose file name contains `name` is mapped into this process now:
// for the tests that show a module's libraries load only when first used.
inline bool isLibraryMapped(const char* name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

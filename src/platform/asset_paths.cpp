#include "platform/asset_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& _override() {
  static QString root;
  return root;
}

QString _find() {
  const QString env = qEnvironmentVariable("POS_ASSETS_DIR");
  if (!env.isEmpty()) return QDir(env).absolutePath();
  QDir dir(QCoreApplication::applicationDirPath());
  for (int up = 0; up <= 4; ++up) {
    if (QFileInfo(dir.filePath("assets/i18n")).isDir()) return dir.absoluteFilePath("assets");
    if (!dir.cdUp()) break;
  }
  return QDir::current().absoluteFilePath("assets");
}
}  // namespace

QString AssetPaths::root() {
  if (!_override().isEmpty()) return _override();
  static const QString found = _find();
  return found;
}

QString AssetPaths::path(const QString& assetPath) {
  QString relative = assetPath;
  if (relative.startsWith("assets/")) relative = relative.mid(7);
  return QDir(root()).filePath(relative);
}

void AssetPaths::setRootForTesting(const QString& root) { _override() = root; }

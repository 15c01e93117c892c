/*
 * Finds the asset folder and builds paths inside it. root() prefers the test override, then a
 * folder that locate() finds once per process. locate() takes a set environment folder unchecked
 * and otherwise walks candidates() in order.
 */
#include "platform/asset_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef POS_SOURCE_ASSETS_DIR
#define POS_SOURCE_ASSETS_DIR ""
#endif
#ifndef POS_INSTALL_ASSETS_DIR
#define POS_INSTALL_ASSETS_DIR ""
#endif

namespace {
QString& _override() {
  static QString root;
  return root;
}

// The "i18n" subfolder is the marker, so an unrelated folder named "assets" is passed over.
bool _holdsAssets(const QString& dir) { return !dir.isEmpty() && QFileInfo(QDir(dir).filePath("i18n")).isDir(); }
}  // namespace

QStringList AssetPaths::candidates(const QString& applicationDir, const QString& environment) {
  QStringList out;
  if (!environment.isEmpty()) out.append(QDir(environment).absolutePath());
  const QDir app(applicationDir);
  // With the program in /opt/pos/bin this gives /opt/pos/share/pos_terminal/assets.
  out.append(QDir::cleanPath(app.absoluteFilePath(QStringLiteral("../share/pos_terminal/assets"))));
  const QString installed = QStringLiteral(POS_INSTALL_ASSETS_DIR);
  if (!installed.isEmpty()) out.append(QDir::cleanPath(installed));
  const QString source = QStringLiteral(POS_SOURCE_ASSETS_DIR);
  if (!source.isEmpty()) out.append(QDir::cleanPath(source));
  QDir dir(applicationDir);
  // Five looks at most: the program's own folder and four parents. cdUp() fails at the file
  // system's root and ends the loop early.
  for (int up = 0; up <= 4; ++up) {
    out.append(QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("assets"))));
    if (!dir.cdUp()) break;
  }
  // The first occurrence stays, so the order of preference is unchanged.
  out.removeDuplicates();
  return out;
}

QString AssetPaths::locate(const QString& applicationDir, const QString& environment) {
  // An explicit folder is taken as it is, even before it holds anything.
  if (!environment.isEmpty()) return QDir(environment).absolutePath();
  for (const QString& dir : candidates(applicationDir, environment)) {
    if (_holdsAssets(dir)) return dir;
  }
  return QDir::current().absoluteFilePath(QStringLiteral("assets"));
}

QString AssetPaths::root() {
  if (!_override().isEmpty()) return _override();
  // Searched on the first call without an override; later changes to the environment have no
  // effect. The application object must exist by then.
  static const QString found =
      locate(QCoreApplication::applicationDirPath(), qEnvironmentVariable("POS_ASSETS_DIR"));
  return found;
}

QString AssetPaths::path(const QString& assetPath) {
  QString relative = assetPath;
  if (relative.startsWith("assets/")) relative = relative.mid(7);
  return QDir(root()).filePath(relative);
}

// An empty root brings back the folder found by the search.
void AssetPaths::setRootForTesting(const QString& root) { _override() = root; }

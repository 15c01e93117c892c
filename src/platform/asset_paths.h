#pragma once

#include <QString>
#include <QStringList>

// Where the program's asset folder ("assets/...") is. The first of these that holds
// "i18n": $POS_ASSETS_DIR when set; the installed folder beside the executable
// ("../share/pos_terminal/assets", so an installed tree can move); the folder the program
// was installed to; the source tree the program was built from; an "assets" folder beside
// the executable or up to four folders above it; else "assets" in the working folder.
class AssetPaths {
 public:
  static QString root();
  // The absolute path of an asset given as "assets/i18n/en_US.json" or "i18n/en_US.json".
  static QString path(const QString& assetPath);
  static void setRootForTesting(const QString& root);

  // The folders tried, in order, for a program in `applicationDir` (without the working
  // folder's last resort).
  static QStringList candidates(const QString& applicationDir, const QString& environment);
  // The first candidate that holds the assets, else "assets" in the working folder.
  static QString locate(const QString& applicationDir, const QString& environment);
};

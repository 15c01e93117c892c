#pragma once

#include <QString>

// Where the program's asset folder ("assets/...") is: $POS_ASSETS_DIR when set,
// else the first "assets" folder found beside the executable or in one of the
// four folders above it, else "assets" in the working folder.
class AssetPaths {
 public:
  static QString root();
  // The absolute path of an asset given as "assets/i18n/en_US.json" or "i18n/en_US.json".
  static QString path(const QString& assetPath);
  static void setRootForTesting(const QString& root);
};

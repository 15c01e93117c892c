#pragma once

#include <QList>
#include <QString>

// What a printer model supports. One general profile serves every printer here: it
// prints Latin-1 text, GBK in its Chinese mode, raster images and QR codes.
struct CapabilityProfile {
  struct CodePage {
    int id = 0;
    QString name;
  };

  QString name;
  QList<CodePage> codePages;

  // The table number of the named code page; code page 1252's usual number when the
  // profile does not list it.
  int tableOf(const QString& codePageName) const;

  // The profile the builders use; made once and kept.
  static const CapabilityProfile& load();
};

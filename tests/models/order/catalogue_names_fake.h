/*
 * Answers catalogue lookups with names computed from the id, so a test can predict a text without
 * store data. The constructor hands its functions to CatalogueNames::install and the destructor
 * installs an empty set. That state is shared by the whole process, so two live objects do not
 * nest: the first to go clears the names for both.
 */
#pragma once

#include <QMap>
#include <QString>

#include "models/order/catalogue_names.h"

// Small name tables for the order-text tests, installed for the life of the object.
class FakeCatalogueNames {
 public:
  FakeCatalogueNames() {
    CatalogueNames::install({
        .itemName = [](qint64 id, qint64 language) { return _name("item", id, language); },
        .modifierName = [](qint64 id, qint64 language) { return _name("mod", id, language); },
        .variantName = [](qint64 id, qint64 language) { return _name("var", id, language); },
        .prefixName =
            [](const QString& type, qint64 language) {
              if (type == QStringLiteral("NO")) return language == 2 ? QStringLiteral("无") : QStringLiteral("No");
              return QStringLiteral("Not found Item");
            },
        .weightUnit = [](qint64 id) { return id == 101 ? QStringLiteral("lb") : QString(); },
        .isOpenItem = [](qint64 id) { return id == 999; },
    });
  }
  ~FakeCatalogueNames() { CatalogueNames::install({}); }
  FakeCatalogueNames(const FakeCatalogueNames&) = delete;
  FakeCatalogueNames& operator=(const FakeCatalogueNames&) = delete;

 private:
  // "item101" in English, "item101/2" in language 2; ids above 900 are unknown.
  static QString _name(const char* kind, qint64 id, qint64 language) {
    // 999 is let through because isOpenItem reports it as an open item, so it still has the
    // fallback name "item999".
    if (id > 900 && id != 999) return QStringLiteral("Not found Item");
    QString name = QString::fromLatin1(kind) + QString::number(id);
    return language == 1 ? name : name + QLatin1Char('/') + QString::number(language);
  }
};

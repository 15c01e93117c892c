#pragma once

#include <QString>
#include <functional>

// How the order records name catalogue things (items, modifiers, variants, request prefixes)
// and tell open items. The name tables live in the store-data caches above this layer, which
// install the real look-ups once at start-up; until then every look-up answers as empty
// tables do: "Not found Item", no weight unit, no open item.
class CatalogueNames {
 public:
  struct Lookups {
    std::function<QString(qint64 menuItemId, qint64 language)> itemName;
    std::function<QString(qint64 modifierItemId, qint64 language)> modifierName;
    std::function<QString(qint64 variantId, qint64 language)> variantName;
    std::function<QString(const QString& prefixType, qint64 language)> prefixName;
    std::function<QString(qint64 menuItemId)> weightUnit;
    std::function<bool(qint64 menuItemId)> isOpenItem;
  };

  // Replaces the look-ups; a missing one answers as empty tables do.
  static void install(Lookups lookups);

  static QString itemName(qint64 menuItemId, qint64 language);
  static QString modifierName(qint64 modifierItemId, qint64 language);
  static QString variantName(qint64 variantId, qint64 language);
  static QString prefixName(const QString& prefixType, qint64 language);
  static QString weightUnit(qint64 menuItemId);
  static bool isOpenItem(qint64 menuItemId);
};

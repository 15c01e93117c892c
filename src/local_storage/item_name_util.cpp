/*
 * Resolves catalogue ids and prefix codes to display texts by language, and makes short button
 * labels from names. The id lookups share one path through _name and _lookUp and differ in the
 * table and the fallback text they pass. The data is read from StoreDataCache at each call, and
 * nothing is kept here.
 */
#include "local_storage/item_name_util.h"

#include <QRegularExpression>

#include "models/order/catalogue_names.h"

#include "local_storage/store_data_cache.h"
#include "utils/translation_hook.h"

namespace {

// Keeps two misses apart: an id that is not in the table gives nullopt and clears `found`, while a
// known id without a name in the language gives `unknown`.
std::optional<QString> _lookUp(const NameTable& table, qint64 id, qint64 languageId,
                               const QString& unknown, bool* found) {
  const LanguageNames* names = table.find(id);
  *found = names != nullptr;
  if (!names) return std::nullopt;
  const std::optional<QString>* name = names->find(languageId);
  // The language may be missing altogether or be present with an empty optional; both count as
  // unnamed.
  if (!name || !*name) return unknown;
  return **name;
}

QString _name(const NameTable& table, qint64 id, qint64 languageId, const QString& unknown) {
  bool found = false;
  const auto name = _lookUp(table, id, languageId, unknown, &found);
  // When `found` is set, _lookUp has returned a text, so the dereference has a value.
  return found ? *name : ItemNameUtil::notFound;
}

}  // namespace

QString ItemNameUtil::getItemName(qint64 menuItemId, qint64 languageId) {
  return _name(StoreDataCache::instance().menuItemNameList(), menuItemId, languageId, unknownItem)
      .trimmed();
}

QString ItemNameUtil::getModifierName(qint64 modifierItemId, qint64 languageId) {
  return _name(StoreDataCache::instance().modifierItemNameList(), modifierItemId, languageId,
               unknownModifier);
}

QString ItemNameUtil::getVariantName(qint64 variantItemId, qint64 languageId) {
  return _name(StoreDataCache::instance().variantsNameList(), variantItemId, languageId,
               unknownVariant);
}

QString ItemNameUtil::getModifierGroupName(qint64 modifierGroupId, qint64 languageId) {
  return _name(StoreDataCache::instance().modifierGroupNameList(), modifierGroupId, languageId,
               unknownGroup);
}

QString ItemNameUtil::getPrefixName(const QString& prefixCode, qint64 languageId) {
  for (const SpecialRequestPrefix& prefix : StoreDataCache::instance().specialRequestPrefixes()) {
    if (prefix.type != prefixCode) continue;
    for (const SpecialRequestPrefixName& name : prefix.nameList) {
      if (name.languageID == languageId) return name.localName.value_or(QString());
    }
    // The search ends at the first record with the code; a later one with the same code is not
    // tried for the language.
    return QString();
  }
  return notFound;
}

QString ItemNameUtil::getWeightUnit(qint64 menuItemId) {
  const auto item = StoreDataCache::instance().menuItemById(menuItemId);
  // An unknown item and an item without a unit both end up as the empty text.
  const QString unit = item && item->unitType ? *item->unitType : QString();
  if (unit == QStringLiteral("ptn")) return TranslationHook::tr(QStringLiteral("unit.ptn"));
  return unit;
}

QString ItemNameUtil::shortLabel(const QString& name, qint64 languageId) {
  QString label = name;
  if (languageId == 1) {
    label.clear();
    // A bracketed note gives a count or a size ("Spring Rolls (4)", "[6 pcs]"), not words of the
    // name: it gives no initials.
    static const QRegularExpression notes(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]|\\{[^}]*\\}"));
    QString words = name;
    // A space takes the note's place so that the words around it stay apart: "Egg(2)Roll" gives
    // "ER", not "E".
    words.replace(notes, QStringLiteral(" "));
    for (const QString& piece : words.split(QLatin1Char(' '))) {
      // Neighbouring spaces produce empty pieces, which have no first character to read.
      if (!piece.isEmpty()) label += piece.at(0);
    }
  }
  // "Hot And Sour Soup" collects "HASS" and is cut to "HAS"; in other languages the cut applies to
  // the name itself.
  return label.left(3).toUpper();
}

// The installed functions look into the cache when they are called, so this may run before the
// store data arrives.
void ItemNameUtil::installCatalogueNames() {
  CatalogueNames::install({
      .itemName = &ItemNameUtil::getItemName,
      .modifierName = &ItemNameUtil::getModifierName,
      .variantName = &ItemNameUtil::getVariantName,
      .prefixName = &ItemNameUtil::getPrefixName,
      .weightUnit = &ItemNameUtil::getWeightUnit,
      .isOpenItem =
          [](qint64 menuItemId) {
            const auto item = StoreDataCache::instance().menuItemById(menuItemId);
            // An unknown id counts as not open.
            return item && item->isOpenItem;
          },
  });
}

#pragma once

#include <QString>

#include <optional>
#include <type_traits>

// Names of catalogue records by language, from the name tables that the store data fills.
// Language 1 is English, 2 the branch's second language.
class ItemNameUtil {
 public:
  static inline const QString notFound = QStringLiteral("Not found Item");
  static inline const QString unknownItem = QStringLiteral("Unknown Item");
  static inline const QString unknownModifier = QStringLiteral("Unknown Modifier");
  static inline const QString unknownVariant = QStringLiteral("Unknown Variant");
  static inline const QString unknownGroup = QStringLiteral("Unknown Group");

  // The item's local name, trimmed; "Not found Item" for an unknown id, "Unknown Item" without
  // a name in the language.
  static QString getItemName(qint64 menuItemId, qint64 languageId);
  // As stored; "Not found Item" or "Unknown Modifier".
  static QString getModifierName(qint64 modifierItemId, qint64 languageId);
  // As stored; "Not found Item" or "Unknown Variant".
  static QString getVariantName(qint64 variantItemId, qint64 languageId);
  // As stored; "Not found Item" or "Unknown Group".
  static QString getModifierGroupName(qint64 modifierGroupId, qint64 languageId);
  // The name of the first enabled prefix with exactly that code; "Not found Item" when none
  // has it, "" when it has no name in the language.
  static QString getPrefixName(const QString& prefixCode, qint64 languageId);

  // Makes the order records name items, modifiers, variants and prefixes, and tell open
  // items, through these tables. Called once at start-up.
  static void installCatalogueNames();
  // The unit shown after a weight ("lb", "kg", the translated "unit.ptn"); "" without one.
  static QString getWeightUnit(qint64 menuItemId);

  // The name of the first record in the language: `fullName` for variant-group names,
  // `localName` otherwise; "Unknown Item" when no record matches or the name is absent.
  template <class Names>
  static QString languageChange(const Names& names, qint64 languageId, bool isVariantGroup = false) {
    for (const auto& name : names) {
      if (_language(name) != languageId) continue;
      std::optional<QString> text;
      if constexpr (requires { name.fullName; } && requires { name.localName; }) {
        text = isVariantGroup ? _text(name.fullName) : _text(name.localName);
      } else if constexpr (requires { name.fullName; }) {
        text = _text(name.fullName);
      } else {
        text = isVariantGroup ? std::nullopt : _text(name.localName);
      }
      return text.value_or(unknownItem);
    }
    return unknownItem;
  }

  // A button label of at most three upper-case characters: in English the initials of the
  // words (a bracketed note such as "(4)" gives none), otherwise the name itself.
  template <class Names>
  static QString getShortName(const Names& names, qint64 languageId) {
    return shortLabel(languageChange(names, languageId), languageId);
  }
  static QString shortLabel(const QString& name, qint64 languageId);

 private:
  template <class N>
  static std::optional<qint64> _language(const N& name) {
    return name.languageID;
  }
  static std::optional<QString> _text(const QString& value) { return value; }
  static std::optional<QString> _text(const std::optional<QString>& value) { return value; }
};

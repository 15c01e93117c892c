/*
 * Binds the records of modifier groups, their options and their names, and derives what a screen
 * needs from them: an option's initial, the text of the selection rule and the group's colour. It
 * also tells whether a group keeps its item off self order, which MenuItem asks through its
 * modifier links.
 */
#include "models/menu/modifier_group.h"

#include "utils/record_kit.h"
#include "utils/translation_hook.h"

POS_RECORD_FIELDS(ModifierGroupName, POS_FIELD(id), POS_FIELD(modifierGroupID),
                  POS_FIELD(languageID), POS_FIELD(localName), POS_FIELD(onlineName),
                  POS_FIELD(shortName), POS_FIELD(orderIndex))

POS_RECORD_FIELDS(ModifierItemName, POS_FIELD(id), POS_FIELD(modifierItemID), POS_FIELD(languageID),
                  POS_FIELD(localName), POS_FIELD(onlineName), POS_FIELD(shortName),
                  POS_FIELD(orderIndex))

POS_RECORD_FIELDS(ModifierItem, POS_FIELD(id), POS_FIELD(branchId), POS_FIELD(modifierGroupID),
                  POS_FIELD(price), POS_FIELD(price2), POS_FIELD(isMandatory), POS_FIELD(isDefault),
                  POS_FIELD(isSelfOrder), POS_FIELD(enabled), POS_FIELD(isDeleted),
                  POS_FIELD(orderIndex), POS_FIELD(isParent), POS_FIELD(parentId),
                  POS_FIELD(noteRequired), POS_FIELD(imageID), POS_FIELD(image), POS_FIELD(nameList))

POS_RECORD_FIELDS(ModifierGroup, POS_FIELD(id), POS_FIELD(parentId), POS_FIELD(branchId),
                  POS_FIELD(companyID), POS_FIELD(minSelections), POS_FIELD(maxSelections),
                  POS_FIELD(icon), POS_FIELD(color), POS_FIELD(isDisplayAmt),
                  POS_FIELD(allowSameOption), POS_FIELD(unicode), POS_FIELD(isSelfOrder),
                  POS_FIELD(isDeleted), POS_FIELD(isParent), POS_FIELD(isActive),
                  POS_FIELD(orderIndex), POS_FIELD(type), POS_FIELD(nameList),
                  POS_FIELD(modifierItems))

QString ModifierItem::getNameFirstChar() const {
  for (const ModifierItemName& name : nameList) {
    if (name.languageID != 1) continue;
    // The first name in language 1 decides; when it is missing or empty the result is empty and no
    // other language is tried.
    if (!name.localName || name.localName->isEmpty()) return QString();
    return name.localName->left(1);
  }
  return QString();
}

QString selectionRequirementText(qint64 minSelections, qint64 maxSelections) {
  const qint64 min = minSelections;
  const qint64 max = maxSelections;
  // Only the key is translated; the brackets and the count are added around it, so a translation
  // must read well before a number.
  auto wrap = [](const char* key, const QString& count) {
    return QStringLiteral("(") + TranslationHook::tr(QString::fromLatin1(key)) + QLatin1Char(' ') +
           count + QLatin1Char(')');
  };
  // A limit below 1 means no limit on that side, and with neither limit there is nothing to tell.
  // For min and max, 0 and 3 use "chooseUpTo" with 3, 2 and 0 use "chooseAtLeast" with 2, 2 and 2
  // use "choose" with 2, and 1 and 3 use "choose" with "1 - 3".
  if (max < 1 && min < 1) return QString();
  if (max > 0 && min < 1) return wrap("chooseUpTo", QString::number(max));
  if (max < 1 && min > 0) return wrap("chooseAtLeast", QString::number(min));
  if (max == min) return wrap("choose", QString::number(max));
  return wrap("choose", QString::number(min) + QStringLiteral(" - ") + QString::number(max));
}

std::optional<ColorValue> ModifierGroup::getColor() const {
  if (!color || color->isEmpty()) return std::nullopt;
  // Works on a copy, since removing the hash sign must not alter the stored colour.
  QString text = *color;
  const qsizetype hash = text.indexOf(QLatin1Char('#'));
  if (hash >= 0) text.remove(hash, 1);
  bool ok = false;
  // "0xff" in front, then the low 32 bits: an eight-digit text carries its own alpha, a short
  // one leaves alpha at zero.
  const quint64 value = (QStringLiteral("ff") + text).toULongLong(&ok, 16);
  // The number parser tolerates surrounding spaces, so the trimmed comparison is what rejects a
  // text with a trailing space.
  if (!ok || text.trimmed() != text) return std::nullopt;
  return ColorValue::fromArgb32(static_cast<quint32>(value & 0xffffffffULL));
}

bool ModifierGroup::blocksSelfOrder() const {
  for (const ModifierItem& item : modifierItems) {
    // The first blocking option settles it; a group without options blocks nothing.
    if (item.blocksSelfOrder()) return true;
  }
  return false;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<ModifierGroupName>);
POS_FIELD_KIND_DEFINE(QList<ModifierItem>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<ModifierGroup>>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<ModifierItemName>);
POS_FIELD_KIND_DEFINE(std::shared_ptr<ModifierGroup>);

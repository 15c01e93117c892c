// The options of order lines: variants, modifiers and combo choices, each checked against the
// served menu and priced from it, and the check that every line has what its item requires.
#include "order_book.h"
#include "json_text.h"

#include <cmath>

namespace store_server {

namespace {

using namespace json_text;

qint64 _int(const Json& object, const char* key, qint64 fallback) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return fallback;
  return object[key].is_number_integer() ? object[key].get<qint64>() : std::llround(object[key].get<double>());
}
std::optional<double> _real(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return std::nullopt;
  const double value = object[key].get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}
// A list inside an object, by reference (an empty one when it has none).
const Json& _list(const Json& object, const char* key) {
  static const Json none = Json::array();
  if (!object.is_object() || !object.contains(key) || !object[key].is_array()) return none;
  return object[key];
}
bool _live(const Json& entry) { return entry.is_object() && !_flag(entry, "isDeleted", false); }

Outcome _refused(const QString& text) { return Outcome::refused(400, text); }

// A catalogue entry's name in the store's first language.
QString _nameOf(const Json& entry) {
  for (const Json& n : _list(entry, "nameList"))
    for (const char* key : {"localName", "fullName"})
      if (!_q(n.value(key, Json())).isEmpty()) return _q(n[key]);
  return _q(entry.value("description", Json()));
}
QString _itemName(const Json& item) { return _q(item.value("description", Json())); }

const Json* _byId(const Json& store, const char* list, qint64 id) {
  if (!store.contains(list) || !store[list].is_array()) return nullptr;
  for (const Json& entry : store[list])
    if (_int(entry, "id", -1) == id && _live(entry) && _flag(entry, "isActive", true)) return &entry;
  return nullptr;
}

// The modifier groups an item offers, in the item's order.
QList<const Json*> _groupsOf(const Json& store, const Json& item) {
  QList<const Json*> out;
  for (const Json& link : _list(item, "modifierGroups"))
    if (const Json* group = _byId(store, "modificationGroups", _int(link, "modifierGroupID", -1))) out.append(group);
  return out;
}

struct Option {
  const Json* option = nullptr;
  const Json* group = nullptr;
};

// An option of one of the item's modifier groups; none when the item does not offer it.
std::optional<Option> _optionOf(const Json& store, const Json& item, qint64 modifierId) {
  for (const Json* group : _groupsOf(store, item))
    for (const Json& option : _list(*group, "modifierItems"))
      if (_int(option, "id", -1) == modifierId && _live(option) && _flag(option, "enabled", true))
        return Option{&option, group};
  return std::nullopt;
}

// A variant of one of the item's variant groups.
const Json* _variantOf(const Json& store, const Json& item, qint64 variantId) {
  for (const Json& link : _list(item, "variantGroups"))
    if (const Json* group = _byId(store, "variantGroups", _int(link, "variantGroupID", -1)))
      for (const Json& variant : _list(*group, "variantList"))
        if (_int(variant, "id", -1) == variantId && _live(variant) && _flag(variant, "isEnabled", true))
          return &variant;
  return nullptr;
}

// The item's price for one variant; none when its price list has none.
std::optional<double> _variantPrice(const Json& item, qint64 variantId) {
  for (const Json& price : _list(item, "priceList")) {
    const QStringList ids = _q(price.value("variantIds", Json())).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& id : ids)
      if (id.trimmed().toLongLong() == variantId && price.contains("price") && price["price"].is_number())
        return price["price"].get<double>();
  }
  return std::nullopt;
}

// The variant of the item's default price, when that price is of one variant.
std::optional<qint64> _defaultVariant(const Json& item) {
  for (const Json& price : _list(item, "priceList")) {
    if (!_flag(price, "isDefault", false)) continue;
    bool ok = false;
    const qint64 id = _q(price.value("variantIds", Json())).trimmed().toLongLong(&ok);
    if (ok) return id;
  }
  return std::nullopt;
}

// An item priced by its variants asks for one.
bool _needsVariant(const Json& item) {
  if (_list(item, "variantGroups").empty()) return false;
  for (const Json& price : _list(item, "priceList"))
    if (!_q(price.value("variantIds", Json())).trimmed().isEmpty()) return true;
  return false;
}

const Json* _sectionOf(const Json& item, const QString& sectionId) {
  for (const Json& section : _list(item, "comboSections"))
    if (!sectionId.isEmpty() && _q(section.value("id", Json())) == sectionId) return &section;
  return nullptr;
}

const Json* _sectionItemOf(const Json& section, qint64 itemId) {
  for (const Json& entry : _list(section, "items"))
    if (_int(entry, "menuItemId", -1) == itemId) return &entry;
  return nullptr;
}

// What a choice of a combo section adds to the combo: the section's price of the item, or its
// price for the chosen variant.
double _choicePrice(const Json& sectionItem, std::optional<qint64> variantId) {
  if (variantId)
    for (const Json& price : _list(sectionItem, "prices"))
      if (_int(price, "variantId", -1) == *variantId && _flag(price, "enabled", true))
        if (const std::optional<double> p = _real(price, "price")) return *p;
  return _real(sectionItem, "price").value_or(0.0);
}

Json* _liveLine(Json& order, const QString& id) {
  if (id.isEmpty()) return nullptr;
  for (Json& seat : order["seatList"])
    for (Json& line : seat["detailsList"])
      if (_q(line.value("id", Json())) == id && _int(line, "quantity", 0) > 0 && !_flag(line, "movedAway", false))
        return &line;
  return nullptr;
}

Json* _choiceIn(Json& line, const QString& choiceId) {
  if (choiceId.isEmpty() || !line.contains("comboDetailsList")) return nullptr;
  for (Json& choice : line["comboDetailsList"])
    if (_q(choice.value("id", Json())) == choiceId) return &choice;
  return nullptr;
}

qint64 _chosenIn(const Json& list, const char* key, const Json& value) {
  qint64 sum = 0;
  for (const Json& entry : list)
    if (entry.value(key, Json()) == value) sum += _int(entry, "quantity", 1);
  return sum;
}

// Sets a line's variant and its price.
std::optional<Outcome> _putLineVariant(const Json& store, Json& line, const Json& item, qint64 variantId) {
  const Json* variant = _variantOf(store, item, variantId);
  const std::optional<double> price = _variantPrice(item, variantId);
  if (!variant || !price) return _refused(QStringLiteral("That choice is not offered for %1").arg(_itemName(item)));
  line["variantID"] = variantId;
  line["variantName"] = _s(_nameOf(*variant));
  line["price"] = *price;
  return std::nullopt;
}

// "Choose …" when a count of choices is short of `min` or over `max` (0: no limit).
QString _countReason(qint64 count, qint64 min, qint64 max, const QString& what, const QString& of) {
  if (min > 0 && count < min)
    return min == 1 ? QStringLiteral("Choose a %1 for %2").arg(what, of)
                    : QStringLiteral("Choose at least %1 of %2 for %3").arg(min).arg(what, of);
  if (max > 0 && count > max) return QStringLiteral("Choose at most %1 of %2 for %3").arg(max).arg(what, of);
  return {};
}

// What a line or a combo choice lacks of what its item requires; empty when nothing.
QString _lacking(const Json& store, const Json& holder, const Json& item) {
  const QString name = _itemName(item);
  if (_needsVariant(item) && !holder.value("variantID", Json()).is_number()) {
    QString what = QStringLiteral("size");
    for (const Json& link : _list(item, "variantGroups"))
      if (const Json* group = _byId(store, "variantGroups", _int(link, "variantGroupID", -1))) {
        what = _nameOf(*group);
        break;
      }
    return QStringLiteral("Choose a %1 for %2").arg(what, name);
  }
  const Json modifiers = holder.value("modifierList", Json::array());
  for (const Json* group : _groupsOf(store, item)) {
    const QString reason = _countReason(_chosenIn(modifiers, "modifierGroupID", (*group)["id"]),
                                        _int(*group, "minSelections", 0), _int(*group, "maxSelections", 0),
                                        _nameOf(*group), name);
    if (!reason.isEmpty()) return reason;
  }
  const Json choices = holder.value("comboDetailsList", Json::array());
  for (const Json& section : _list(item, "comboSections")) {
    const QString reason = _countReason(_chosenIn(choices, "comboSectionID", section.value("id", Json())),
                                        _int(section, "minSelections", 0), _int(section, "maxSelections", 0),
                                        _q(section.value("sectionName", Json())), name);
    if (!reason.isEmpty()) return reason;
  }
  for (const Json& choice : choices) {
    const Json* chosen = _byId(store, "menuItems", _int(choice, "menuItemID", -1));
    if (!chosen) continue;
    const QString reason = _lacking(store, choice, *chosen);
    if (!reason.isEmpty()) return reason + QStringLiteral(" in ") + name;
  }
  return {};
}

// A refusal when `quantity` of one choice, beside `others` of its group (or section), is more
// than the group takes.
std::optional<Outcome> _overTheGroup(const Json& group, const QString& name, qint64 others, qint64 quantity) {
  if (quantity > 1 && !_flag(group, "allowSameOption", false))
    return _refused(QStringLiteral("%1 takes each choice once").arg(name));
  const qint64 max = _int(group, "maxSelections", 0);
  if (max > 0 && others + quantity > max) return _refused(QStringLiteral("%1 takes at most %2 choices").arg(name).arg(max));
  return std::nullopt;
}

}  // namespace

Json OrderBook::_modifierEntry(const Json& option, qint64 groupId, const QString& holderId, qint64 quantity,
                               std::optional<double> priceOverride) {
  const double price = priceOverride && *priceOverride > 0 ? *priceOverride : _real(option, "price").value_or(0.0);
  const QString name = _nameOf(option);
  return Json{{"id", _s(_newId("modifier"))},
              {"name", _s(name)},
              {"displayName", _s(name)},
              {"detailsID", _s(holderId)},
              {"modifierItemID", _int(option, "id", 0)},
              {"modifierGroupID", groupId},
              {"quantity", quantity},
              {"price", fromCents(toCents(Json(price)))},
              {"note", nullptr},
              {"notePrice", 0.0},
              {"subtotalAmount", 0.0},
              {"totalAmount", 0.0},
              {"orderIndex", _int(option, "orderIndex", 0)},
              {"specialRequestList", Json::array()}};
}

std::optional<Outcome> OrderBook::_setModifiers(Json& holder, const Json& item, const Json& entries) {
  if (!entries.is_array()) return _refused(QStringLiteral("The modifiers are not a JSON array"));
  Json list = Json::array();
  for (const Json& entry : entries) {
    if (!entry.is_object()) return _refused(QStringLiteral("A modifier is not a JSON object"));
    const qint64 quantity = _int(entry, "quantity", 1);
    if (quantity < 0 || quantity > 99) return _refused(QStringLiteral("A modifier's quantity is from 1 to 99"));
    if (quantity == 0) continue;  // not chosen
    const qint64 modifierId = _int(entry, "modifierId", -1);
    const std::optional<Option> option = _optionOf(_store, item, modifierId);
    if (!option) return _refused(QStringLiteral("That option is not offered for %1").arg(_itemName(item)));
    bool merged = false;
    for (Json& m : list)
      if (_int(m, "modifierItemID", -1) == modifierId) {
        m["quantity"] = _int(m, "quantity", 1) + quantity;
        merged = true;
      }
    if (!merged)
      list.push_back(_modifierEntry(*option->option, _int(*option->group, "id", 0), _q(holder.value("id", Json())),
                                    quantity, _real(entry, "priceOverride")));
  }
  holder["modifierList"] = list;
  return std::nullopt;
}

std::optional<Outcome> OrderBook::_comboChoice(Json& choice, const Json& line, const Json& section,
                                               const Json& sectionItem, const Json& entry) {
  const qint64 itemId = _int(entry, "menuItemId", -1);
  const Json* item = _menuItem(itemId);
  if (!item) return _refused(QStringLiteral("Menu item %1 is not on the menu").arg(itemId));
  const qint64 quantity = _int(entry, "quantity", 1);
  if (quantity < 1 || quantity > 99) return _refused(QStringLiteral("A combo choice's quantity is from 1 to 99"));
  const QString name = _itemName(*item);
  std::optional<qint64> variantId;
  if (entry.contains("variantId") && entry["variantId"].is_number()) {
    variantId = _int(entry, "variantId", -1);
    if (!_variantOf(_store, *item, *variantId))
      return _refused(QStringLiteral("That choice is not offered for %1").arg(name));
  }
  double price = _choicePrice(sectionItem, variantId);
  const double weight = _real(entry, "weight").value_or(0.0);
  if (weight < 0) return _refused(QStringLiteral("A weight is never negative"));
  // A weighed choice is charged by its weight.
  if (weight > 0 && _flag(*item, "useScale", false)) price *= weight;
  const std::optional<double> override = _real(entry, "priceOverride");
  if (override && *override < 0) return _refused(QStringLiteral("A price is never negative"));
  const Json* variant = variantId ? _variantOf(_store, *item, *variantId) : nullptr;
  const QString id = _newId("choice");
  choice = Json{{"id", _s(id)},
                {"menuItemID", itemId},
                {"orderDetailsID", line.value("id", Json())},
                {"comboSectionID", section.value("id", Json())},
                {"orderType", line.value("orderType", Json())},
                {"addedBy", nullptr},
                {"quantity", quantity},
                {"price", fromCents(toCents(Json(price)))},
                {"priceOverride", override && *override > 0 ? Json(*override) : Json()},
                {"weight", weight},
                {"note", entry.value("note", Json()).is_string() ? entry["note"] : Json()},
                {"notePrice", 0.0},
                {"subtotalAmount", 0.0},
                {"totalAmount", 0.0},
                {"menuItemName", _s(name)},
                {"displayName", _s(name)},
                {"variantID", variantId ? Json(*variantId) : Json()},
                {"variantName", variant ? Json(_s(_nameOf(*variant))) : Json()},
                {"sendStatus", "new"},
                {"addedTime", _s(_now().toUTC().toString(Qt::ISODateWithMs))},
                {"taxList", Json::array()},
                {"modifierList", Json::array()},
                {"specialRequestList", Json::array()},
                {"orderIndex", 0}};
  if (entry.contains("modifierList") && !entry["modifierList"].is_null())
    if (auto bad = _setModifiers(choice, *item, entry["modifierList"])) return bad;
  return std::nullopt;
}

std::optional<Outcome> OrderBook::_applyOptions(Json& line, const Json& item, const Json& body, const char* variantKey) {
  if (body.contains(variantKey) && body[variantKey].is_number())
    if (auto bad = _putLineVariant(_store, line, item, _int(body, variantKey, -1))) return bad;
  if (body.contains("modifierList") && !body["modifierList"].is_null())
    if (auto bad = _setModifiers(line, item, body["modifierList"])) return bad;
  if (!body.contains("comboDetailsList") || body["comboDetailsList"].is_null()) return std::nullopt;
  const Json& entries = body["comboDetailsList"];
  if (!entries.is_array()) return _refused(QStringLiteral("The combo choices are not a JSON array"));
  Json choices = Json::array();
  for (const Json& entry : entries) {
    if (!entry.is_object()) return _refused(QStringLiteral("A combo choice is not a JSON object"));
    const Json* section = _sectionOf(item, _q(entry.value("comboSectionId", Json())));
    const Json* sectionItem = section ? _sectionItemOf(*section, _int(entry, "menuItemId", -1)) : nullptr;
    if (!sectionItem) return _refused(QStringLiteral("That choice is not offered for %1").arg(_itemName(item)));
    Json choice;
    if (auto bad = _comboChoice(choice, line, *section, *sectionItem, entry)) return bad;
    choice["orderIndex"] = qint64(choices.size());
    choices.push_back(choice);
  }
  line["comboDetailsList"] = choices;
  return std::nullopt;
}

Outcome OrderBook::_changeHolder(const QString& device, const QString& holderId, bool onChoice,
                                 const std::function<std::optional<Outcome>(Json&, const Json&, Json&)>& f) {
  if (holderId.isEmpty()) return _refused(QStringLiteral("The request names no line"));
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _openOrRefused(order)) return closed;
    Json* line = nullptr;
    Json* holder = nullptr;
    if (!onChoice) {
      holder = line = _liveLine(order, holderId);
      if (!line) return _refused(QStringLiteral("Line %1 is not on the order").arg(holderId));
    } else {
      for (Json& seat : order["seatList"])
        for (Json& l : seat["detailsList"])
          if (!holder && _int(l, "quantity", 0) > 0)
            if (Json* choice = _choiceIn(l, holderId)) {
              line = &l;
              holder = choice;
            }
      if (!holder) return _refused(QStringLiteral("Combo choice %1 is not on the order").arg(holderId));
    }
    const qint64 itemId = _int(*holder, "menuItemID", -1);
    const Json* item = _menuItem(itemId);
    if (!item) return _refused(QStringLiteral("Menu item %1 is not on the menu").arg(itemId));
    return f(*holder, *item, *line);
  });
}

std::optional<Outcome> OrderBook::_deletePart(Json& order, const Json& entry) const {
  if (!entry.is_object()) return std::nullopt;
  const QString type = _q(entry.value("itemType", Json()));
  const bool modifier = type == QLatin1String("modifier") || type == QLatin1String("combo_modifier");
  if (!modifier && type != QLatin1String("combo_detail")) return std::nullopt;
  // The parent's ids: the line, then the combo choice of a choice's modifier.
  const QStringList parents = _q(entry.value("detailParentID", Json())).split(QLatin1Char(','));
  const QString item = _q(entry.value("itemID", Json()));
  Json* line = _liveLine(order, parents.value(0));
  if (!line) return _refused(QStringLiteral("Line %1 is not on the order").arg(parents.value(0)));
  Json* holder = line;
  if (type == QLatin1String("combo_modifier")) {
    holder = _choiceIn(*line, parents.value(1));
    if (!holder) return _refused(QStringLiteral("Combo choice %1 is not on the line").arg(parents.value(1)));
  }
  const char* list = modifier ? "modifierList" : "comboDetailsList";
  Json& entries = (*holder)[list];
  if (entries.is_array())
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      const bool named = modifier ? QString::number(_int(*it, "modifierItemID", -1)) == item
                                  : _q(it->value("id", Json())) == item;
      if (!named || item.isEmpty()) continue;
      entries.erase(it);
      return Outcome::of(Json());
    }
  return modifier ? _refused(QStringLiteral("That option is not on the line"))
                  : _refused(QStringLiteral("Combo choice %1 is not on the line").arg(item));
}

std::optional<Outcome> OrderBook::_setPartNote(Json& order, const Json& entry) {
  if (!entry.is_object() || _q(entry.value("itemType", Json())) != QLatin1String("combo_detail")) return std::nullopt;
  const QString parent = _q(entry.value("detailParentID", Json())).section(QLatin1Char(','), 0, 0);
  Json* line = _liveLine(order, parent);
  if (!line) return _refused(QStringLiteral("Line %1 is not on the order").arg(parent));
  const QString id = _q(entry.value("itemID", Json()));
  Json* choice = _choiceIn(*line, id);
  if (!choice) return _refused(QStringLiteral("Combo choice %1 is not on the line").arg(id));
  (*choice)["note"] = entry.value("note", Json());
  return Outcome::of(Json());
}

std::optional<Outcome> OrderBook::_setPartQuantity(Json& order, const Json& entry) const {
  if (!entry.is_object()) return std::nullopt;
  const QString type = _q(entry.value("itemType", Json()));
  const bool modifier = type == QLatin1String("modifier") || type == QLatin1String("combo_modifier");
  if (!modifier && type != QLatin1String("combo_detail")) return std::nullopt;
  const qint64 quantity = _int(entry, "quantity", -1);
  if (quantity < 1 || quantity > 99) return _refused(QStringLiteral("A quantity of an option is from 1 to 99"));
  const QStringList parents = _q(entry.value("detailParentID", Json())).split(QLatin1Char(','));
  const QString id = _q(entry.value("itemID", Json()));
  Json* line = _liveLine(order, parents.value(0));
  if (!line) return _refused(QStringLiteral("Line %1 is not on the order").arg(parents.value(0)));
  const Json* lineItem = _menuItem(_int(*line, "menuItemID", -1));
  if (!lineItem) return _refused(QStringLiteral("Menu item %1 is not on the menu").arg(_int(*line, "menuItemID", -1)));
  if (!modifier) {
    // A combo choice counted in its section.
    Json* choice = _choiceIn(*line, id);
    if (!choice) return _refused(QStringLiteral("Combo choice %1 is not on the line").arg(id));
    const Json* section = _sectionOf(*lineItem, _q(choice->value("comboSectionID", Json())));
    if (section) {
      const qint64 others = _chosenIn((*line)["comboDetailsList"], "comboSectionID", (*section)["id"]) - _int(*choice, "quantity", 1);
      if (auto over = _overTheGroup(*section, _q(section->value("sectionName", Json())), others, quantity)) return over;
    }
    (*choice)["quantity"] = quantity;
    return Outcome::of(Json());
  }
  Json* holder = line;
  const Json* item = lineItem;
  if (type == QLatin1String("combo_modifier")) {
    holder = _choiceIn(*line, parents.value(1));
    if (!holder) return _refused(QStringLiteral("Combo choice %1 is not on the line").arg(parents.value(1)));
    item = _menuItem(_int(*holder, "menuItemID", -1));
    if (!item) return _refused(QStringLiteral("Menu item %1 is not on the menu").arg(_int(*holder, "menuItemID", -1)));
  }
  Json* own = nullptr;
  qint64 others = 0;
  Json& list = (*holder)["modifierList"];
  if (list.is_array())
    for (Json& m : list)
      if (QString::number(_int(m, "modifierItemID", -1)) == id) own = &m;
  if (!own) return _refused(QStringLiteral("That option is not on the line"));
  for (const Json& m : list)
    if (&m != own && m.value("modifierGroupID", Json()) == own->value("modifierGroupID", Json())) others += _int(m, "quantity", 1);
  if (const std::optional<Option> option = _optionOf(_store, *item, _int(*own, "modifierItemID", -1)))
    if (auto over = _overTheGroup(*option->group, _nameOf(*option->group), others, quantity)) return over;
  (*own)["quantity"] = quantity;
  return Outcome::of(Json());
}

// --- the requests ----------------------------------------------------------------

Outcome OrderBook::addLines(const QString& device, const Json& body) {
  if (!body.is_array() || body.empty()) return _refused(QStringLiteral("The lines are not a JSON array of lines"));
  return change(device, [&](Json& order) -> std::optional<Outcome> {
    if (auto closed = _openOrRefused(order)) return closed;
    for (const Json& entry : body) {
      if (!entry.is_object()) return _refused(QStringLiteral("A line is not a JSON object"));
      const qint64 itemId = _int(entry, "menuItemID", -1);
      const Json* item = _menuItem(itemId);
      if (!item) return _refused(QStringLiteral("Menu item %1 is not on the menu").arg(itemId));
      if (_flag(*item, "isSoldOut", false)) return _refused(QStringLiteral("%1 is sold out").arg(_itemName(*item)));
      const qint64 quantity = _int(entry, "quantity", 1);
      if (quantity < 1 || quantity > 9999) return _refused(QStringLiteral("A quantity is from 1 to 9999"));
      const qint64 seat = _int(entry, "seat", 0);
      if (seat < 0 || seat > 999) return _refused(QStringLiteral("The seat does not read"));
      const std::optional<double> override = _real(entry, "priceOverride");
      if (override && *override < 0) return _refused(QStringLiteral("A price is never negative"));
      const QString type = _q(entry.value("orderType", Json()));
      Json fields = entry;
      fields["menuId"] = entry.value("menuID", Json());
      fields["staff"] = entry.value("addedBy", Json());
      fields.erase("name");
      Json line = _newLine(*item, fields, type.isEmpty() ? _q(order["orderType"]) : type);
      line["id"] = _s(_newId("line"));
      line["addedTime"] = _s(_now().toUTC().toString(Qt::ISODateWithMs));
      line["lastAddedTime"] = line["addedTime"];
      if (entry.value("note", Json()).is_string()) line["note"] = entry["note"];
      if (auto bad = _applyOptions(line, *item, entry, "variantID")) return bad;
      _seatOf(order, seat)["detailsList"].push_back(line);
    }
    return std::nullopt;
  });
}

Outcome OrderBook::setVariant(const QString& device, const QString& detailId, qint64 variantId) {
  return _changeHolder(device, detailId, false, [&](Json& line, const Json& item, Json&) {
    return _putLineVariant(_store, line, item, variantId);
  });
}

Outcome OrderBook::toggleModifier(const QString& device, const QString& holderId, qint64 modifierId, bool onChoice) {
  return _changeHolder(device, holderId, onChoice, [&](Json& holder, const Json& item, Json&) -> std::optional<Outcome> {
    const std::optional<Option> option = _optionOf(_store, item, modifierId);
    if (!option) return _refused(QStringLiteral("That option is not offered for %1").arg(_itemName(item)));
    if (!holder.contains("modifierList") || !holder["modifierList"].is_array()) holder["modifierList"] = Json::array();
    Json& list = holder["modifierList"];
    for (auto it = list.begin(); it != list.end(); ++it)
      if (_int(*it, "modifierItemID", -1) == modifierId) {
        list.erase(it);  // chosen: taken off
        return std::nullopt;
      }
    const Json& group = *option->group;
    const qint64 max = _int(group, "maxSelections", 0);
    if (max == 1) {
      // One choice of the group: the new one takes the place of the last.
      Json kept = Json::array();
      for (const Json& m : list)
        if (m.value("modifierGroupID", Json()) != group["id"]) kept.push_back(m);
      list = kept;
    } else if (max > 1 && _chosenIn(list, "modifierGroupID", group["id"]) >= max) {
      return _refused(QStringLiteral("%1 takes at most %2 choices").arg(_nameOf(group)).arg(max));
    }
    list.push_back(_modifierEntry(*option->option, _int(group, "id", 0), holderId, 1, std::nullopt));
    return std::nullopt;
  });
}

Outcome OrderBook::setModifierQuantity(const QString& device, const QString& holderId, qint64 modifierId,
                                       bool onChoice, qint64 quantity) {
  if (quantity < 1 || quantity > 99) return _refused(QStringLiteral("A modifier's quantity is from 1 to 99"));
  return _changeHolder(device, holderId, onChoice, [&](Json& holder, const Json& item, Json&) -> std::optional<Outcome> {
    const std::optional<Option> option = _optionOf(_store, item, modifierId);
    if (!option) return _refused(QStringLiteral("That option is not offered for %1").arg(_itemName(item)));
    const Json& group = *option->group;
    if (!holder.contains("modifierList") || !holder["modifierList"].is_array()) holder["modifierList"] = Json::array();
    Json& list = holder["modifierList"];
    qint64 others = 0;
    Json* own = nullptr;
    for (Json& m : list) {
      if (_int(m, "modifierItemID", -1) == modifierId) own = &m;
      else if (m.value("modifierGroupID", Json()) == group["id"]) others += _int(m, "quantity", 1);
    }
    if (auto over = _overTheGroup(group, _nameOf(group), others, quantity)) return over;
    if (own) (*own)["quantity"] = quantity;
    else list.push_back(_modifierEntry(*option->option, _int(group, "id", 0), holderId, quantity, std::nullopt));
    return std::nullopt;
  });
}

Outcome OrderBook::removeModifier(const QString& device, const QString& holderId, qint64 modifierId, bool onChoice) {
  return _changeHolder(device, holderId, onChoice, [&](Json& holder, const Json&, Json&) -> std::optional<Outcome> {
    Json& list = holder["modifierList"];
    if (list.is_array())
      for (auto it = list.begin(); it != list.end(); ++it)
        if (_int(*it, "modifierItemID", -1) == modifierId) {
          list.erase(it);
          return std::nullopt;
        }
    return _refused(QStringLiteral("That option is not on the line"));
  });
}

Outcome OrderBook::addComboChoice(const QString& device, const QString& detailId, const QString& sectionId,
                                  qint64 itemId, std::optional<double> value) {
  if (value && (!std::isfinite(*value) || *value < 0)) return _refused(QStringLiteral("The item's value does not read"));
  return _changeHolder(device, detailId, false, [&](Json& line, const Json& item, Json&) -> std::optional<Outcome> {
    const Json* section = _sectionOf(item, sectionId);
    const Json* sectionItem = section ? _sectionItemOf(*section, itemId) : nullptr;
    const Json* chosen = _menuItem(itemId);
    if (!sectionItem || !chosen) return _refused(QStringLiteral("That choice is not offered for %1").arg(_itemName(item)));
    if (!line.contains("comboDetailsList") || !line["comboDetailsList"].is_array()) line["comboDetailsList"] = Json::array();
    Json& choices = line["comboDetailsList"];
    const QString sectionName = _q(section->value("sectionName", Json()));
    const qint64 max = _int(*section, "maxSelections", 0);
    if (max == 1) {
      // One choice of the section: the new one takes the place of the last.
      Json kept = Json::array();
      for (const Json& c : choices)
        if (c.value("comboSectionID", Json()) != (*section)["id"]) kept.push_back(c);
      choices = kept;
    } else {
      if (max > 1 && _chosenIn(choices, "comboSectionID", (*section)["id"]) >= max)
        return _refused(QStringLiteral("%1 takes at most %2 choices").arg(sectionName).arg(max));
      if (!_flag(*section, "allowSameOption", false))
        for (const Json& c : choices)
          if (c.value("comboSectionID", Json()) == (*section)["id"] && _int(c, "menuItemID", -1) == itemId)
            return _refused(QStringLiteral("%1 takes each choice once").arg(sectionName));
    }
    Json entry = {{"menuItemId", itemId}, {"quantity", 1}};
    if (const std::optional<qint64> variant = _defaultVariant(*chosen)) entry["variantId"] = *variant;
    if (value && _flag(*chosen, "isOpenItem", false)) entry["priceOverride"] = *value;
    else if (value && _flag(*chosen, "useScale", false)) entry["weight"] = *value;
    Json choice;
    if (auto bad = _comboChoice(choice, line, *section, *sectionItem, entry)) return bad;
    choice["orderIndex"] = qint64(choices.size());
    choices.push_back(choice);
    return std::nullopt;
  });
}

Outcome OrderBook::removeComboChoice(const QString& device, const QString& detailId, const QString& choiceId) {
  return _changeHolder(device, detailId, false, [&](Json& line, const Json&, Json&) -> std::optional<Outcome> {
    Json& choices = line["comboDetailsList"];
    if (choices.is_array())
      for (auto it = choices.begin(); it != choices.end(); ++it)
        if (_q(it->value("id", Json())) == choiceId && !choiceId.isEmpty()) {
          choices.erase(it);
          return std::nullopt;
        }
    return _refused(QStringLiteral("Combo choice %1 is not on the line").arg(choiceId));
  });
}

Outcome OrderBook::setComboChoiceVariant(const QString& device, const QString& detailId, const QString& choiceId,
                                         qint64 variantId) {
  return _changeHolder(device, detailId, false, [&](Json& line, const Json& item, Json&) -> std::optional<Outcome> {
    Json* choice = _choiceIn(line, choiceId);
    if (!choice) return _refused(QStringLiteral("Combo choice %1 is not on the line").arg(choiceId));
    const Json* chosen = _menuItem(_int(*choice, "menuItemID", -1));
    const Json* section = _sectionOf(item, _q(choice->value("comboSectionID", Json())));
    const Json* sectionItem = section ? _sectionItemOf(*section, _int(*choice, "menuItemID", -1)) : nullptr;
    const Json* variant = chosen ? _variantOf(_store, *chosen, variantId) : nullptr;
    if (!variant || !sectionItem)
      return _refused(QStringLiteral("That choice is not offered for %1").arg(chosen ? _itemName(*chosen) : _itemName(item)));
    (*choice)["variantID"] = variantId;
    (*choice)["variantName"] = _s(_nameOf(*variant));
    (*choice)["price"] = fromCents(toCents(Json(_choicePrice(*sectionItem, variantId))));
    return std::nullopt;
  });
}

Json OrderBook::lineDeletions(const Json& body) {
  const Json ids = body.is_object() ? body.value("detailIDs", Json()) : Json();
  if (!ids.is_array() || ids.empty()) return Json();
  Json entries = Json::array();
  for (const Json& id : ids) {
    if (!id.is_string()) return Json();
    entries.push_back(Json{{"itemID", id},
                           {"itemType", "detail"},
                           {"deletedBy", body.value("deletedBy", Json())},
                           {"deleteReason", body.value("deleteReason", Json())}});
  }
  return entries;
}

Outcome OrderBook::deleteItems(const QString& device, const Json& body) {
  const Json entries = lineDeletions(body);
  if (!entries.is_array()) return _refused(QStringLiteral("The lines to delete are not a JSON array of ids"));
  return deleteLines(device, entries);
}

Outcome OrderBook::incompleteLine(const QString& device) const {
  const QString id = _locks.value(device);
  if (id.isEmpty() || !_orders.contains(id)) return Outcome::refused(404, kNoLockedOrder);
  const Json order = _orders.value(id);
  for (const Json& seat : order["seatList"])
    for (const Json& line : seat["detailsList"]) {
      if (_int(line, "quantity", 0) < 1) continue;
      const Json* item = _menuItem(_int(line, "menuItemID", -1));
      if (!item) continue;
      const QString reason = _lacking(_store, line, *item);
      if (!reason.isEmpty()) return Outcome::of(Json{{"detailID", line.value("id", Json())}, {"reason", _s(reason)}});
    }
  return Outcome{204, Json(), {}};
}

}  // namespace store_server

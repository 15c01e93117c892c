/*
 * Builds the texts that kitchen tickets print and decides which order type a line goes under.
 * Names come from the store data cache and ItemNameUtil; modifier, group and prefix lookups pass
 * through a per-thread table that keeps entries only while a NameScope is open. Longer texts are
 * measured first or gathered in a TextBuffer, so that the final QString is allocated once.
 * LineOrderTypes carries state of its own for one print call: the order's type as fallback and the
 * set of oddities already logged.
 */
#include "receipt_generator/receipts/kitchen_ticket_text.h"

#include "constants/order_constants.h"
#include "local_storage/item_name_util.h"
#include "local_storage/store_data_cache.h"
#include "print_util/print_log.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"

#include <array>
#include <cmath>
#include <bit>
#include <cstdint>
#include <iterator>


namespace KitchenTicketText {

// Compares each text with all those kept so far, which suits short lists; the match is exact, so
// "Tea", "tea", "Tea" gives "Tea", "tea".
QStringList deduplicated(const QStringList& texts) {
  QStringList out;
  out.reserve(texts.size());
  for (const QString& text : texts) {
    if (!out.contains(text)) out.append(text);
  }
  return out;
}

QString joinTexts(const QString* texts, qsizetype count, QStringView separator) {
  if (count == 0) return QString();
  // A single text is returned as a shared copy, with no new allocation and no separator.
  if (count == 1) return texts[0];
  // The exact length must be known here, because the buffer below starts uninitialized and the
  // copies have to fill all of it: "ab" and "c" with a one-character separator need 1 + 2 + 1 = 4.
  qsizetype size = separator.size() * (count - 1);
  for (qsizetype i = 0; i < count; ++i) size += texts[i].size();
  QString out(size, Qt::Uninitialized);
  QChar* place = out.data();
  for (qsizetype i = 0; i < count; ++i) {
    if (i > 0) place = std::copy(separator.begin(), separator.end(), place);
    place = std::copy(texts[i].cbegin(), texts[i].cend(), place);
  }
  return out;
}

// `out` must not be one of `texts`, since it is resized before they are read. A count of zero
// leaves it empty.
void joinTextsInto(QString& out, const QString* texts, qsizetype count, QStringView separator) {
  qsizetype size = count > 0 ? separator.size() * (count - 1) : 0;
  for (qsizetype i = 0; i < count; ++i) size += texts[i].size();
  out.resize(size);
  QChar* place = out.data();
  for (qsizetype i = 0; i < count; ++i) {
    if (i > 0) place = std::copy(separator.begin(), separator.end(), place);
    place = std::copy(texts[i].cbegin(), texts[i].cend(), place);
  }
}

QString concat(std::initializer_list<QStringView> pieces) {
  qsizetype size = 0;
  for (QStringView piece : pieces) size += piece.size();
  QString out(size, Qt::Uninitialized);
  QChar* place = out.data();
  for (QStringView piece : pieces) place = std::copy(piece.begin(), piece.end(), place);
  return out;
}

QString withNumber(QStringView prefix, qint64 value) {
  TextBuffer text;
  return text.append(prefix).appendNumber(value).take();
}

QString numberText(qint64 value) {
  constexpr qint64 keptNumbers = 100;
  // The table covers 0 to 99; negative and larger values are formatted anew on each call.
  if (value < 0 || value >= keptNumbers) return QString::number(value);
  static const std::array<QString, keptNumbers> texts = [] {
    std::array<QString, keptNumbers> made;
    for (qint64 i = 0; i < keptNumbers; ++i) made[std::size_t(i)] = QString::number(i);
    return made;
  }();
  return texts[std::size_t(value)];
}

void TextBuffer::_grow(qsizetype needed) {
  // At least doubling keeps the number of copies low for many small appends, while one large piece
  // gets just what it needs: from 256, a need of 300 gives 512 and a need of 600 gives 600.
  const qsizetype capacity = std::max(needed, _capacity * 2);
  auto larger = std::make_unique<char16_t[]>(std::size_t(capacity));
  // The copy comes before the move below, which frees the previous heap block that `_units` may
  // still point to. Views taken earlier no longer hold after a growth, so callers keep offsets
  // instead.
  std::copy(_units, _units + _size, larger.get());
  _heap = std::move(larger);
  _units = _heap.get();
  _capacity = capacity;
}

TextBuffer& TextBuffer::appendNumber(qint64 value) {
  // The longest value, the lowest qint64, takes 20 characters with its sign. Digits are written
  // backwards from the end: -45 puts down 5, then 4, then the minus.
  char16_t digits[24];
  char16_t* end = digits + std::size(digits);
  char16_t* first = end;
  // The magnitude as unsigned, so the lowest value has one too.
  quint64 rest = value < 0 ? quint64(0) - quint64(value) : quint64(value);
  // The body runs once even for zero, which therefore prints "0" and not an empty text.
  do {
    *--first = char16_t(u'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--first = u'-';
  return append(QStringView(first, end - first));
}

QString money(double amount) {
  // A receipt shows the same few amounts on many rows (prices, the same dish again): the texts
  // of the last amounts formatted on this thread are kept, one place per amount's bits.
  struct Kept {
    std::uint64_t bits = 0;
    // Needed because the bits of 0.0 are all zero: without the flag an unused place would match
    // that amount and give back an empty text.
    bool set = false;
    QString text;
  };
  thread_local std::array<Kept, 64> kept;
  const auto bits = std::bit_cast<std::uint64_t>(amount);
  // The high bits are folded down because amounts such as 1.0 and 2.0 differ only in them and
  // would otherwise share a place. Two amounts that still meet replace each other, since the full
  // bits are compared below.
  Kept& place = kept[(bits ^ (bits >> 29) ^ (bits >> 47)) & 63];
  if (!place.set || place.bits != bits) {
    place.text = MathUtils::currencyFormat(amount);
    place.bits = bits;
    place.set = true;
  }
  return place.text;
}

QString decimal(double value) {
  // Whole values (tip percentages, most weights) are their digits and ".0", as the shortest
  // text writes them, without its round-trip digit search; beyond 1e15 a double's whole part
  // is no longer every integer, and zero keeps its sign there.
  if (value != 0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
    QString text = QString::number(qint64(value));
    text.append(u".0");
    return text;
  }
  // Reached by zero, fractions, magnitudes from 1e15 up, infinities and NaN.
  return NumberText::shortest(value);
}

namespace {

// The names of the open scopes of this thread, in 256 places chosen by what was asked; the
// places set since the outermost scope opened are listed, so that closing it clears only those.
struct KeptNames {
  enum Kind : int { modifier, group, prefix };
  struct Entry {
    bool set = false;
    Kind kind = modifier;
    qint64 id = 0;
    qint64 language = 0;
    QString prefix;
    QString text;
  };
  int depth = 0;
  std::array<Entry, 256> entries;
  // One byte can hold any place from 0 to 255. A place is listed only when it goes from unset to
  // set, so `setCount` cannot pass 256.
  std::array<std::uint8_t, 256> setPlaces{};
  int setCount = 0;
};

thread_local KeptNames keptNames;

// The name, kept in `spare` when no scope is open. The text given stays until the next name is
// asked on the thread.
template <class Lookup>
const QString& keptName(KeptNames::Kind kind, qint64 id, qint64 language, const QString* prefix, QString& spare,
                        Lookup&& lookup) {
  KeptNames& kept = keptNames;
  // Outside a scope nothing is remembered, so each call looks the name up afresh and sees the
  // current store data.
  if (kept.depth == 0) {
    spare = lookup();
    return spare;
  }
  std::uint64_t h = std::uint64_t(id) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(language) * 0xC2B2AE3D27D4EB4Full ^
                    std::uint64_t(kind);
  // The prefix's length and first letter tell most prefixes apart; equal ones are compared whole.
  if (prefix) h ^= std::uint64_t(prefix->size()) * 0x100000001B3ull + (prefix->isEmpty() ? 0u : prefix->front().unicode());
  KeptNames::Entry& entry = kept.entries[(h ^ (h >> 29) ^ (h >> 47)) & 255];
  // The hash only picks the place; the whole key decides. Entries without a prefix cannot be
  // mistaken for prefix entries because their kind differs.
  if (entry.set && entry.kind == kind && entry.id == id && entry.language == language &&
      (!prefix || entry.prefix == *prefix)) {
    return entry.text;
  }
  // The lookup runs before the key is changed, so if it throws, the place still holds its earlier
  // name and key together. A different key in the same place is simply overwritten.
  entry.text = lookup();
  if (!entry.set) kept.setPlaces[std::size_t(kept.setCount++)] = std::uint8_t(&entry - kept.entries.data());
  entry.set = true;
  entry.kind = kind;
  entry.id = id;
  entry.language = language;
  entry.prefix = prefix ? *prefix : QString();
  return entry.text;
}

thread_local QString keptNamesSpare;  // a name looked up outside every scope

const QString& keptModifierName(qint64 modifierItemId, qint64 languageId) {
  return keptName(KeptNames::modifier, modifierItemId, languageId, nullptr, keptNamesSpare,
                  [&] { return ItemNameUtil::getModifierName(modifierItemId, languageId); });
}

const QString& keptModifierGroupName(qint64 modifierGroupId, qint64 languageId) {
  return keptName(KeptNames::group, modifierGroupId, languageId, nullptr, keptNamesSpare,
                  [&] { return ItemNameUtil::getModifierGroupName(modifierGroupId, languageId); });
}

}  // namespace

NameScope::NameScope() { ++keptNames.depth; }

// Only the outermost scope clears the table; inner ones just lower the depth. A scope must end on
// the thread where it began, as depth and table belong to the thread.
NameScope::~NameScope() {
  KeptNames& kept = keptNames;
  if (--kept.depth > 0) return;
  for (int i = 0; i < kept.setCount; ++i) kept.entries[kept.setPlaces[std::size_t(i)]] = KeptNames::Entry{};
  kept.setCount = 0;
}

// Returning by value gives the caller a text that outlives the next lookup, unlike the reference
// behind it.
QString modifierName(qint64 modifierItemId, qint64 languageId) { return keptModifierName(modifierItemId, languageId); }

QString modifierGroupName(qint64 modifierGroupId, qint64 languageId) {
  return keptModifierGroupName(modifierGroupId, languageId);
}

void appendModifierName(TextBuffer& out, qint64 modifierItemId, qint64 languageId) {
  out.append(keptModifierName(modifierItemId, languageId));
}

void appendModifierGroupName(TextBuffer& out, qint64 modifierGroupId, qint64 languageId) {
  out.append(keptModifierGroupName(modifierGroupId, languageId));
}

void appendRequestName(TextBuffer& out, const QString& prefix, qint64 requestId, qint64 languageId) {
  // The prefix name is copied into `out` before the modifier lookup starts. That order matters:
  // both lookups may write to the same spare text or place, so the two references must not be held
  // together.
  out.append(keptName(KeptNames::prefix, 0, languageId, &prefix, keptNamesSpare,
                      [&] { return ItemNameUtil::getPrefixName(prefix, languageId); }))
      .append(u" ")
      .append(keptModifierName(requestId, languageId));
}

QString bracketedMoney(double amount) { return concat({u"(", money(amount), u")"}); }

// Empty parts are not skipped: "a", "" and "b" come out with two spaces between the letters.
QString joined(const QStringList& parts) { return parts.join(QLatin1Char(' ')); }

QString itemNameText(const MenuItem& item, const OrderDetail& line, qint64 languageId, bool abbreviate,
                     const QString& weightGap) {
  // The parts side by side, one space between, as joined() joins them.
  QString text;
  // An open item still takes the catalogue name when the line's name matches its English name,
  // which lets it print in the asked language.
  if (!item.isOpenItem || item.hasMatchingEnglishName(line.menuItemName.value_or(QString()))) {
    text = item.getName(languageId, abbreviate);
  } else {
    // Without a typed name the id stands in: item 42 prints "Misc Item - 42".
    text = line.menuItemName.value_or(QStringLiteral("Misc Item - ") + QString::number(line.menuItemID));
  }
  if (line.variantID) text += QLatin1String(" (") + variantName(*line.variantID, languageId) + QLatin1Char(')');
  // Zero weight prints nothing. A weight of 2 with a one-space gap and no unit type adds " (2.0
  // unit)".
  if (line.weight > 0) {
    text += QLatin1String(" (") + decimal(line.weight) + weightGap + item.unitType.value_or(QStringLiteral("unit")) +
            QLatin1Char(')');
  }
  return text;
}

QString variantName(qint64 variantId, qint64 languageId) {
  const LanguageNames* names = StoreDataCache::instance().variantsNameList().find(variantId);
  if (!names) return ItemNameUtil::unknownVariant;
  const std::optional<QString>* name = names->find(languageId);
  // The language may be absent or present without a value; both give the unknown text.
  if (!name || !*name) return ItemNameUtil::unknownVariant;
  return **name;
}

QString requestName(const QString& prefix, qint64 requestId, qint64 languageId) {
  TextBuffer text;
  appendRequestName(text, prefix, requestId, languageId);
  return text.take();
}

bool isOrderType(const QString& text) {
  // The id itself is discarded; only whether the lookup throws std::invalid_argument counts. Other
  // exceptions pass through to the caller.
  try {
    OrderConstants::getOrderTypeID(text);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

LineOrderTypes::LineOrderTypes(const Order& order, QString logTag)
    : _orderType(order.orderType), _logTag(std::move(logTag)) {}

QString LineOrderTypes::of(const OrderDetail& line) {
  const QString own = line.orderType.value_or(QString());
  if (line.orderType && isOrderType(own)) return own;
  // Lines without an id share the empty key, so only the first of them is logged.
  const QString key = line.id.value_or(QString());
  if (!_logged.contains(key)) {
    _logged.insert(key);
    PrintLog::info(QLatin1Char('[') + _logTag + QLatin1String("] Line ") + key +
                   (line.orderType ? QLatin1String(" has the order type \"") + own + QLatin1String("\"")
                                   : QLatin1String(" has no order type")) +
                   QLatin1String("; printed as the order's \"") + _orderType + QLatin1String("\""));
  }
  // The order's own type is returned unchecked, so `fits` may be handed a text that is no order
  // type.
  return _orderType;
}

bool LineOrderTypes::fits(const Printer& printer, const QString& orderType) {
  try {
    return printer.hasOrderType(orderType);
  } catch (const InvalidOrderTypeError&) {
    // The prefix keeps these keys apart from the line ids in the same set; `oddLines` counts both
    // kinds.
    const QString key = QStringLiteral("order type:") + orderType;
    if (!_logged.contains(key)) {
      _logged.insert(key);
      PrintLog::info(QLatin1Char('[') + _logTag + QLatin1String("] \"") + orderType +
                     QLatin1String("\" is not an order type; no printer serves it"));
    }
    return false;
  }
}

}  // namespace KitchenTicketText

namespace KitchenTicketText {

const MenuItem& catalogueItem(qint64 menuItemId) {
  // One empty item serves every miss, both an unknown id and a null entry, so callers always get a
  // valid reference. That reference holds no share in a found item's lifetime.
  static const MenuItem none;
  const std::shared_ptr<MenuItem>* item = StoreDataCache::instance().menuItemMap().find(menuItemId);
  return item && *item ? **item : none;
}

}  // namespace KitchenTicketText

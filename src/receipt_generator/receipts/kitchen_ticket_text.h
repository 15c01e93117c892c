#pragma once

#include "models/menu/menu_item.h"
#include "models/order/order.h"
#include "models/printer/printer.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>

// Texts and checks shared by the kitchen tickets (packer and runner): names in every
// language of a printer, money, and the order type a line is printed and routed under.
namespace KitchenTicketText {

// Repeated texts removed, the first of each kept.
QStringList deduplicated(const QStringList& texts);
// The texts joined with `separator`, as QStringList::join joins them.
QString joinTexts(const QString* texts, qsizetype count, QStringView separator);
// The same text written over `out`, whose memory is used again when nothing else shares it.
void joinTextsInto(QString& out, const QString* texts, qsizetype count, QStringView separator);
// The pieces one after the other, in one allocation.
QString concat(std::initializer_list<QStringView> pieces);

// One text per printer language, in the printer's order: text(languageId) for each.
template <class Text>
QStringList perLanguage(const Printer& printer, Text&& text) {
  QStringList out;
  out.reserve(printer.languages.size());
  for (const PrinterLanguage& language : printer.languages) out.append(text(language.languageID));
  return out;
}

// perLanguage, de-duplicated, joined with `separator`. Receipts ask this for every name on
// every row, so the texts of the (few) languages stay on the stack.
template <class Text>
QString uniquePerLanguage(const Printer& printer, QStringView separator, Text&& text) {
  QVarLengthArray<QString, 4> texts;
  for (const PrinterLanguage& language : printer.languages) {
    QString one = text(language.languageID);
    if (std::find(texts.cbegin(), texts.cend(), one) == texts.cend()) texts.append(std::move(one));
  }
  return joinTexts(texts.constData(), texts.size(), separator);
}
// The same text written over `out` (see joinTextsInto).
template <class Text>
void uniquePerLanguageInto(QString& out, const Printer& printer, QStringView separator, Text&& text) {
  QVarLengthArray<QString, 4> texts;
  for (const PrinterLanguage& language : printer.languages) {
    QString one = text(language.languageID);
    if (std::find(texts.cbegin(), texts.cend(), one) == texts.cend()) texts.append(std::move(one));
  }
  joinTextsInto(out, texts.constData(), texts.size(), separator);
}

// Texts joined with single spaces as they come, as joined() joins them, in one allocation at
// the end.
class SpacedText {
 public:
  SpacedText& add(QString part) {
    _parts.append(std::move(part));
    return *this;
  }
  QString take() const { return joinTexts(_parts.constData(), _parts.size(), u" "); }

 private:
  QVarLengthArray<QString, 16> _parts;
};

// `prefix` and the decimal digits of `value` (as QString::number writes them), in one allocation.
QString withNumber(QStringView prefix, qint64 value);
// QString::number(value); the texts of the small numbers receipts print on every line (quantities)
// are made once.
QString numberText(qint64 value);

// A text written piece by piece on the stack, then made a QString in one allocation.
class TextBuffer {
 public:
  TextBuffer() = default;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  TextBuffer& append(QStringView piece) {
    const qsizetype n = piece.size();
    if (_size + n > _capacity) _grow(_size + n);
    if (n > 0) std::memcpy(_units + _size, piece.utf16(), std::size_t(n) * sizeof(char16_t));
    _size += n;
    return *this;
  }
  // The decimal digits of `value`, as QString::number writes them.
  TextBuffer& appendNumber(qint64 value);
  qsizetype size() const { return _size; }
  void truncate(qsizetype size) { _size = size; }
  QStringView view(qsizetype from, qsizetype count) const { return QStringView(_units + from, count); }
  QString take() const { return QString(reinterpret_cast<const QChar*>(_units), _size); }
  // The text written over `out`, whose memory is used again when nothing else shares it.
  void takeInto(QString& out) const {
    out.resize(_size);
    std::copy(_units, _units + _size, reinterpret_cast<char16_t*>(out.data()));
  }

 private:
  void _grow(qsizetype needed);

  char16_t _stack[256];
  std::unique_ptr<char16_t[]> _heap;
  char16_t* _units = _stack;
  qsizetype _size = 0;
  qsizetype _capacity = 256;
};

// The texts of uniquePerLanguage written into `out`: write(languageId, out) appends one
// language's text; repeats are left out, the others joined with `separator`.
template <class Write>
void appendUniquePerLanguage(TextBuffer& out, const Printer& printer, QStringView separator, Write&& write) {
  struct Kept {
    qsizetype from = 0;
    qsizetype size = 0;
  };
  QVarLengthArray<Kept, 4> kept;
  for (const PrinterLanguage& language : printer.languages) {
    const qsizetype mark = out.size();
    if (!kept.isEmpty()) out.append(separator);
    const qsizetype from = out.size();
    write(language.languageID, out);
    const QStringView text = out.view(from, out.size() - from);
    const bool seen = std::any_of(kept.cbegin(), kept.cend(),
                                  [&](const Kept& earlier) { return out.view(earlier.from, earlier.size) == text; });
    if (seen) {
      out.truncate(mark);
    } else {
      kept.append(Kept{from, text.size()});
    }
  }
}

// requestName(prefix, requestId, languageId) appended to `out`.
void appendRequestName(TextBuffer& out, const QString& prefix, qint64 requestId, qint64 languageId);

// "$1,234.50"; rounded to cents.
QString money(double amount);
// "(" + money + ")".
QString bracketedMoney(double amount);
// The parts of a row side by side, one space between.
QString joined(const QStringList& parts);
// A line's item as a ticket names it in one language: the catalogue name (the typed name
// of an open item), the variant in brackets and the weight with its unit, `weightGap`
// between the weight and the unit.
QString itemNameText(const MenuItem& item, const OrderDetail& line, qint64 languageId, bool abbreviate,
                     const QString& weightGap);
// Shortest decimal text with ".0" kept for a whole value: 2 -> "2.0", 1.5 -> "1.5".
QString decimal(double value);

// While one lives on a thread, the modifier, group and request-prefix names looked up there are
// kept and given again until the last one on the thread ends: a ticket names the same few on
// many lines, and the store data does not change while one ticket is laid out. Scopes nest.
class NameScope {
 public:
  NameScope();
  ~NameScope();
  NameScope(const NameScope&) = delete;
  NameScope& operator=(const NameScope&) = delete;
};

// A modifier (or special request) name: "Not found Item" for an unknown id,
// "Unknown Modifier" without a name in the language.
QString modifierName(qint64 modifierItemId, qint64 languageId);
// "Not found Item" for an unknown id, "Unknown Group" without a name in the language.
QString modifierGroupName(qint64 modifierGroupId, qint64 languageId);
// The same names appended to `out`.
void appendModifierName(TextBuffer& out, qint64 modifierItemId, qint64 languageId);
void appendModifierGroupName(TextBuffer& out, qint64 modifierGroupId, qint64 languageId);
// "Unknown Variant" for an unknown id or a missing language.
QString variantName(qint64 variantId, qint64 languageId);
// The request's prefix name, a blank and the request's name.
QString requestName(const QString& prefix, qint64 requestId, qint64 languageId);

// The order type each line of one print call is printed and routed under. A line
// without an order type, or with a text that is not one of the six order types,
// takes the order's own type; each such line is logged once per call (with
// `logTag` in brackets), so an odd line never stops a ticket.
class LineOrderTypes {
 public:
  LineOrderTypes(const Order& order, QString logTag);

  // The line's order type as printed and routed.
  QString of(const OrderDetail& line);
  // Whether a printer serves this order type; a text that is not an order type does
  // not fit (and is logged once).
  bool fits(const Printer& printer, const QString& orderType);
  // The lines logged so far.
  int oddLines() const { return int(_logged.size()); }

 private:
  QString _orderType;
  QString _logTag;
  QSet<QString> _logged;
};

// True when the text is one of the six order types.
bool isOrderType(const QString& text);

}  // namespace KitchenTicketText

// What one kitchen-ticket print call did: its completion text, the jobs it handed to
// the queue (in order, refused ones included) and, when the ticket could not be laid
// out, why.
struct TicketPrint {
  QString result;
  QList<QueuedPrint> jobs;
  QString error;

  // At least one job, and the queue took every one.
  bool printed() const {
    if (jobs.isEmpty() || !error.isEmpty()) return false;
    for (const QueuedPrint& job : jobs) {
      if (!job.queued()) return false;
    }
    return true;
  }
};

namespace KitchenTicketText {
// The catalogue item of an order line or combo part; an empty item when unknown.
const MenuItem& catalogueItem(qint64 menuItemId);
}  // namespace KitchenTicketText

/*
 * Prints the seats of an order and the lines under them, and returns an item count that
 * writeTotals can show. Lines flow from writeOrderLines, which gathers each seat's lines, to
 * writeSeatLines, which skips hidden ones and places dividers, then to a LineWriter that writes
 * one line with its requests, modifiers, combos, price changes and note. Combo sub-lines go
 * through writeComboDetail, which needs only the context and so can also be called on its own. One
 * LineTexts object travels through the whole run, carrying reusable strings and the void flag,
 * which must be set before the first line is written.
 */
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "print_util/strings/order_strings.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"
#include "receipt_generator/receipts/receipt_cells.h"
#include "receipt_generator/receipts/sales_receipt_parts.h"

#include <QVarLengthArray>

#include <algorithm>

using namespace ReceiptCells;

namespace SalesReceiptParts {

namespace {

using KitchenTicketText::bracketedMoney;
using KitchenTicketText::catalogueItem;
using KitchenTicketText::deduplicated;
using KitchenTicketText::perLanguage;
using KitchenTicketText::requestName;
using KitchenTicketText::uniquePerLanguage;
using KitchenTicketText::variantName;

const QString space = QStringLiteral(" ");

// Gives "* note", with the price in brackets only when it is above zero, so a free note carries no
// amount. An empty note would still give the bare "* ", so callers test for empty first.
QString noteText(const QString& note, double notePrice) {
  if (notePrice > 0) return KitchenTicketText::concat({u"* ", note, u" (", money(notePrice), u")"});
  return KitchenTicketText::concat({u"* ", note});
}

// The group names (with ":") and the modifier names of every language, each without repeats.
QStringList modifierNameParts(const Context& c, const OrderModifierDetail& m) {
  // The parts are meant to be joined with spaces: group "Size" and name "Large" give "Size :
  // Large". With two languages, both group names come before the colon and both modifier names
  // after it.
  QStringList parts;
  if (c.layout.showModGroupName) {
    parts.append(uniquePerLanguage(c.printer, space, [&](qint64 l) {
      return KitchenTicketText::modifierGroupName(m.modifierGroupID, l);
    }));
    parts.append(QStringLiteral(":"));
  }
  parts.append(
      uniquePerLanguage(c.printer, space, [&](qint64 l) { return KitchenTicketText::modifierName(m.modifierItemID, l); }));
  return parts;
}

// A template because requests of a line and of a modifier are separate types; it relies only on
// their prefix and requestID. The text is added at the end of `out`, so what the caller has
// already put there stays.
template <typename Request>
void appendRequestTexts(KitchenTicketText::TextBuffer& out, const Context& c, const Request& r) {
  KitchenTicketText::appendUniquePerLanguage(out, c.printer, u" ", [&](qint64 l, KitchenTicketText::TextBuffer& text) {
    KitchenTicketText::appendRequestName(text, r.prefix, r.requestID, l);
  });
}

// The same texts as a string of their own, for callers that join them with other parts.
template <typename Request>
QString requestTexts(const Context& c, const Request& r) {
  KitchenTicketText::TextBuffer out;
  appendRequestTexts(out, c, r);
  return out.take();
}

// A special request of a plain line or of its modifier: "-", the texts, "(price)", "xN", one
// space between, written over `out`.
template <typename Request>
void lineRequestInto(QString& out, const Context& c, const Request& r) {
  // A request "No onion" taken twice at a price reads "- No onion (price) x2". A price of zero and
  // a quantity of one are left out, so the plain case is just "- No onion".
  KitchenTicketText::TextBuffer text;
  text.append(u"- ");
  appendRequestTexts(text, c, r);
  if (r.price > 0) text.append(u" (").append(money(r.price)).append(u")");
  if (r.quantity > 1) text.append(u" x").appendNumber(r.quantity);
  text.takeInto(out);
}

// Returns a new string, for modifier requests that are written one by one and don't use the shared
// LineTexts.
template <typename Request>
QString lineRequest(const Context& c, const Request& r) {
  QString out;
  lineRequestInto(out, c, r);
  return out;
}

// The texts of one order line written over those of the line before: once a row has gone out
// nothing else holds them, so a receipt of many lines makes them once.
struct LineTexts {
  // Item names, one language per row of text, filled by writeMainLine.
  QString names;
  // Overwritten by each special request of the line, so it has to be written out before the next
  // one is built.
  QString request;
  // The joined modifier text; used only when the layout doesn't separate modifications.
  QString modifiers;
  bool voided = false;  // the order is void: every line is struck through
};

// Writes one order line. It keeps references to the context, the line, the catalogue item and the
// shared texts, so it must not outlive them; writeSeatLines uses it as a temporary for one write()
// call.
class LineWriter {
 public:
  LineWriter(const Context& c, const OrderDetail& line, LineTexts& texts)
      : c(c), line(line), item(catalogueItem(line.menuItemID)), texts(texts), voided(texts.voided) {}

  // The order of these blocks is the order on paper. Offsets are fractions of the width: sub-rows
  // start at 0.14 and are 0.66 wide, so they end at 0.8 and leave the right side for amounts.
  void write() {
    writeMainLine();
    for (const OrderSpecialRequest& r : line.specialRequestList) {
      lineRequestInto(texts.request, c, r);
      c.b.write1(sub(texts.request, 0.14, 0.66));
    }
    if (c.layout.separateModification) {
      writeModifiersSeparately();
    } else {
      writeModifiersTogether();
    }
    for (const OrderComboDetail& combo : line.comboDetailsList) {
      // A combo entry below one is dropped. With splitSameItems a quantity of 3 prints three equal
      // sub-lines; without it one sub-line prints and writeComboDetail adds "x3" to it.
      if (combo.quantity < 1) continue;
      const qint64 times = c.layout.splitSameItems ? combo.quantity : 1;
      for (qint64 i = 0; i < times; ++i) writeComboDetail(c, combo);
    }
    const qint64 size = c.layout.modificationSize;
    for (const OrderPromotionDetail& p : line.promotionList) {
      // Promotions and discounts print as negative amounts, surcharges further down as positive
      // ones. They explain the price and are not added up here.
      c.b.write2(sub(p.name, 0.14, 0.66), struck(right(minusMoney(p.amount), size)));
    }
    for (const OrderDiscount& d : line.discountList) {
      c.b.write2(text(d.name, size).setOffset(0.14).setWidth(0.66), struck(right(minusMoney(d.amount), size)));
    }
    for (const OrderSurcharge& s : line.surchargeList) {
      c.b.write2(text(s.name, size).setOffset(0.14).setWidth(0.66), struck(right(money(s.amount), size)));
    }
    // Captioned only when the line has an order type of its own that differs from the order's,
    // such as a takeout item in a dine-in order. A line without a type follows the order and
    // prints nothing.
    if (line.orderType && *line.orderType != c.order.orderType) {
      const bool hasTable = !c.order.tableName.value_or(QString()).isEmpty();
      const QString captions =
          perLanguage(c.printer, [&](qint64 l) {
            return ReceiptOrderStrings::getOrderTypeString(line.orderType, hasTable, int(l));
          }).join(space);
      c.b.write1(text(QStringLiteral("※ ") + captions, 9).setOffset(0.1));
    }
    // value_or turns a missing note into an empty one, so the dereference below is reached only
    // when a note is present.
    if (!line.note.value_or(QString()).isEmpty()) {
      c.b.write1(struck(bold(noteText(*line.note, line.notePrice), size).setOffset(0.1)));
    }
  }

 private:
  // Takes the cell by value and returns it, so it can wrap any finished cell. Cells of this class
  // that are written without it stay unstruck on a void order.
  ReceiptLine struck(ReceiptLine cell) const {
    if (voided) cell.setDecoration(TextDecoration::lineThrough);
    return cell;
  }
  // The usual cell for text under an item: modification size, given offset and width, struck when
  // the order is void.
  ReceiptLine sub(const QString& value, double offset, double width) const {
    return struck(text(value, c.layout.modificationSize).setOffset(offset).setWidth(width));
  }

  void writeMainLine() {
    const qint64 size = c.layout.orderItemSize;
    // A quantity of one is normally left blank. It shows when the layout asks for it or when the
    // line is split, and the cell is written empty otherwise so that the other three columns keep
    // their places.
    const bool showQuantity = line.quantity > 1 || c.layout.showOneQty || line.splitCount > 1;
    // Each language on a line of its own; the weight reads "(1.5lb)".
    KitchenTicketText::uniquePerLanguageInto(texts.names, c.printer, u"\n", [&](qint64 l) {
      return KitchenTicketText::itemNameText(item, line, l, c.layout.showAbbreviate, QString());
    });
    // The price column adds the membership discount back to the line subtotal. writeTotals does
    // the matching thing for the order, raising its subtotal and then taking the discount off in a
    // "Member Price" row, so a change here needs one there.
    c.b.write4(struck(text(showQuantity ? KitchenTicketText::numberText(line.quantity) : QString(), size)),
               struck(bold(texts.names, size).setOffset(0.1).setWidth(0.55)),
               struck(centred(item.isFoodStampItem.value_or(false) ? QStringLiteral("F") : QString(), size).setOffset(0.05)),
               struck(right(money(line.subtotalAmount + line.membershipDiscountAmount()), size)));
    c.b.moveY(5);
  }

  // One row per modifier, then its note and its requests on rows below, with a small gap after
  // each modifier.
  void writeModifiersSeparately() {
    for (const OrderModifierDetail& m : line.modifierList) {
      QStringList parts = modifierNameParts(c, m);
      // The flag named for combo modifiers also decides whether modifiers of plain lines show
      // their price.
      if (m.totalAmount > 0 && c.layout.showComboModifierPrice) parts.append(bracketedMoney(m.totalAmount));
      if (m.quantity > 1) parts.append(QLatin1Char('x') + QString::number(m.quantity));
      c.b.write1(sub(parts.join(QLatin1Char(' ')), 0.14, 0.66));
      if (!m.note.value_or(QString()).isEmpty()) c.b.write1(sub(noteText(*m.note, m.notePrice), 0.14, 0.66));
      for (const OrderModifierSpecialRequest& r : m.specialRequestList) c.b.write1(sub(lineRequest(c, r), 0.18, 0.62));
      c.b.moveY(5);
    }
  }

  // Puts all modifiers of the line into one wrapped cell, with notes and requests inline. Unlike
  // the separate layout, each language keeps its group and name together, as in "Size : Large".
  void writeModifiersTogether() {
    // Every part joined with single spaces, written straight into one text.
    KitchenTicketText::TextBuffer all;
    // True once the text holds a kept piece; it decides whether the next piece needs a space
    // before it.
    bool any = false;
    // Use this to start a new piece, since each call may add a space. Text that belongs to the
    // current piece is chained on the returned buffer or appended to `all` directly.
    const auto part = [&]() -> KitchenTicketText::TextBuffer& {
      if (any) all.append(u" ");
      any = true;
      return all;
    };
    for (const OrderModifierDetail& m : line.modifierList) {
      // Each language's "group : name" (or name), repeats left out.
      struct Kept {
        qsizetype from = 0;
        qsizetype size = 0;
      };
      // Kept pieces are stored as offset and length, which stay right while the buffer grows; a
      // view into it might not. The list starts afresh for each modifier, so repeats are dropped
      // within a modifier and not between two modifiers.
      QVarLengthArray<Kept, 4> kept;
      for (const PrinterLanguage& language : c.printer.languages) {
        const qint64 l = language.languageID;
        // Taken before the separating space, so cutting back to it removes the space along with a
        // repeated name.
        const qsizetype mark = all.size();
        if (any) all.append(u" ");
        const qsizetype from = all.size();
        if (c.layout.showModGroupName) {
          KitchenTicketText::appendModifierGroupName(all, m.modifierGroupID, l);
          all.append(u" : ");
        }
        KitchenTicketText::appendModifierName(all, m.modifierItemID, l);
        // Compared after being written, which avoids a temporary string. If two languages both
        // give "Large", the first is kept at offset 0 with size 5, the second is written from
        // offset 6, found equal, and the text is cut back to length 5.
        const QStringView name = all.view(from, all.size() - from);
        const bool seen = std::any_of(kept.cbegin(), kept.cend(),
                                      [&](const Kept& earlier) { return all.view(earlier.from, earlier.size) == name; });
        if (seen) {
          all.truncate(mark);
        } else {
          // `any` is set only here, for a piece that stays; a dropped repeat leaves it as it was.
          kept.append(Kept{from, name.size()});
          any = true;
        }
      }
      if (m.totalAmount > 0 && c.layout.showComboModifierPrice) part().append(u"(").append(money(m.totalAmount)).append(u")");
      if (m.quantity > 1) part().append(u"x").appendNumber(m.quantity);
      if (!m.note.value_or(QString()).isEmpty()) {
        part().append(u"* ").append(*m.note);
        // Appended to `all` and not through part(), because the literal already begins with the
        // space.
        if (m.notePrice > 0) all.append(u" (").append(money(m.notePrice)).append(u")");
      }
      for (const OrderModifierSpecialRequest& r : m.specialRequestList) {
        part().append(u"-");
        // part() is called again to put the space between the "-" and the request text.
        appendRequestTexts(part(), c, r);
        if (r.price > 0) part().append(u"(").append(money(r.price)).append(u")");
        if (r.quantity > 1) part().append(u"x").appendNumber(r.quantity);
      }
    }
    all.takeInto(texts.modifiers);
    c.b.write1(sub(texts.modifiers, 0.14, 0.66));
    c.b.moveY(5);
  }

  const Context& c;
  const OrderDetail& line;
  const MenuItem& item;
  LineTexts& texts;
  const bool voided;
};

// A line is hidden only when its item is known, has a category, and that category is found and
// switched off for sales receipts. An unknown item, an item without a category or an unknown
// category leaves the line visible.
bool hiddenFromSalesReceipt(const OrderDetail& line) {
  const auto* found = LocalStorage::menuItemMap().find(line.menuItemID);
  if (!found || !*found || !(*found)->menuCategoryID) return false;
  const MenuCategory* category = LocalStorage::menuCategories().find(*(*found)->menuCategoryID);
  return category && !category->showOnSalesReceipt;
}

// The lines of a seat the receipt prints: those with a quantity.
using SeatLines = QVarLengthArray<const OrderDetail*, 64>;

// Writes the lines of one seat and returns their summed quantity. Break entries and hidden lines
// add nothing to it.
int writeSeatLines(const Context& c, const SeatLines& lines, LineTexts& texts) {
  // Starts true so that a break before the first visible line draws nothing, and several breaks in
  // a row draw one rule. For break, item, break, break, item only the third entry draws. Hidden
  // lines don't reset it, so a break on each side of them still gives one rule.
  bool atBreak = true;
  int quantity = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const OrderDetail& line = *lines[i];
    if (line.breakLine) {
      if (!atBreak) c.b.drawSolidLine(4, 2);
      atBreak = true;
      continue;
    }
    if (hiddenFromSalesReceipt(line)) continue;
    if (!line.isDeleted()) LineWriter(c, line, texts).write();
    quantity += int(line.quantity);
    atBreak = false;
    // The divider depends on the position in the list, so the last entry gets none.
    if (i + 1 < lines.size() && c.layout.dividedLine) c.b.drawSolidLine(4, 2);
  }
  return quantity;
}

}  // namespace

int writeOrderLines(const Context& c) {
  // Zero is returned without counting when the layout leaves the lines out.
  if (!c.layout.showOrder) return 0;
  const qint64 size = c.layout.orderItemSize;
  int count = 0;
  LineTexts texts;
  // Set once for the whole order; each LineWriter copies it when it is built.
  texts.voided = c.order.orderStatus == QLatin1String("void");
  SeatLines lines;
  for (const OrderSeat::Ptr& seat : c.order.seatList) {
    if (!seat) continue;
    // A numbered seat always gets a heading. A seat entry without a positive number is headed
    // "Shared" only when the order has more than one seat entry, so a simple order prints no
    // heading.
    if (seat->seat > 0) {
      c.b.moveY(10);
      c.b.write1(centred(QStringLiteral("Seat ") + QString::number(seat->seat), size).setFontWeight());
      c.b.moveY(10);
    } else if (c.order.seatList.size() > 1) {
      c.b.moveY(10);
      c.b.write1(centred(QStringLiteral("Shared"), size).setFontWeight());
      c.b.moveY(10);
    }
    // The array is reused between seats and must be emptied, or the earlier seats' lines would
    // print again.
    lines.clear();
    for (const OrderDetail::Ptr& line : seat->detailsList) {
      // Null entries and quantities of zero or less stop here, break entries included, so
      // writeSeatLines may dereference every pointer. The pointers are borrowed from the order,
      // which outlives this call.
      if (line && line->quantity > 0) lines.append(line.get());
    }
    count += writeSeatLines(c, lines, texts);
  }
  c.b.drawSolidLine();
  return count;
}

void writeComboDetail(const Context& c, const OrderComboDetail& combo) {
  const SalesReceipt& l = c.layout;
  const qint64 size = l.modificationSize;
  const MenuItem& item = catalogueItem(combo.menuItemID);

  // Builds one row of text per language, such as "Fries (Large) (price) x2", and drops rows that
  // read the same. Quantity is added only when the caller doesn't repeat the sub-line for it.
  const QString names = uniquePerLanguage(c.printer, QStringLiteral("\n"), [&](qint64 lang) {
                              QStringList parts{item.getName(lang, l.showAbbreviate)};
                              if (combo.variantID) {
                                parts.append(QLatin1Char('(') + variantName(*combo.variantID, lang) + QLatin1Char(')'));
                              }
                              if (combo.price > 0) parts.append(bracketedMoney(combo.price));
                              if (!l.splitSameItems && combo.quantity > 1) {
                                parts.append(QLatin1Char('x') + QString::number(combo.quantity));
                              }
                              return parts.join(space);
                            });
  c.b.write1(bold(names, size).setOffset(0.14).setWidth(0.66));
  c.b.moveY(5);

  // Joins parts with spaces and ends with the price, without brackets, when it is above zero.
  const auto priced = [](QStringList parts, double price) {
    if (price > 0) parts.append(money(price));
    return parts.join(QLatin1Char(' '));
  };

  if (l.showComboSpecialRequest) {
    QStringList requests;
    for (const OrderSpecialRequest& r : combo.specialRequestList) {
      QStringList parts{QStringLiteral("-")};
      parts += perLanguage(c.printer, [&](qint64 lang) { return requestName(r.prefix, r.requestID, lang); });
      requests.append(priced(parts, r.price));
    }
    // All requests share one cell, one per row, and rows with equal text print once.
    if (!requests.isEmpty()) {
      c.b.write1(text(deduplicated(requests).join(QLatin1Char('\n')), size).setOffset(0.18).setWidth(0.62));
    }
  }

  if (l.showComboModifier) {
    if (l.separateModification) {
      for (const OrderModifierDetail& m : combo.modifierList) {
        QString t = modifierNameParts(c, m).join(QLatin1Char(' '));
        // The trailing space separates the quantity from a price. The endsWith test below adds
        // that space only when no quantity was printed, so "Large" and "Large x2" are both
        // followed by exactly one.
        if (m.quantity > 1) t += QStringLiteral(" x") + QString::number(m.quantity) + QLatin1Char(' ');
        if (m.totalAmount > 0 && l.showComboModifierPrice) {
          if (!t.endsWith(QLatin1Char(' '))) t += QLatin1Char(' ');
          t += money(m.totalAmount);
        }
        c.b.write1(text(t, size).setOffset(0.18).setWidth(0.62));
        if (!m.note.value_or(QString()).isEmpty()) {
          c.b.write1(text(noteText(*m.note, m.notePrice), size).setOffset(0.18).setWidth(0.62));
        }
        if (l.showComboSpecialRequest) {
          for (const OrderModifierSpecialRequest& r : m.specialRequestList) {
            c.b.write1(text(priced({QStringLiteral("-"), requestTexts(c, r)}, r.price), size).setOffset(0.22).setWidth(0.58));
          }
        }
        c.b.moveY(5);
      }
    } else {
      QStringList all;
      for (const OrderModifierDetail& m : combo.modifierList) {
        QStringList texts;
        for (const PrinterLanguage& language : c.printer.languages) {
          const qint64 lang = language.languageID;
          if (l.showModGroupName) {
            texts << KitchenTicketText::modifierGroupName(m.modifierGroupID, lang) << QStringLiteral(":");
          }
          texts << KitchenTicketText::modifierName(m.modifierItemID, lang)
                      << QLatin1Char('x') + QString::number(m.quantity);
        }
        // Repeats are removed piece by piece, not per language. Group "Size" in two languages with
        // names "Large" and "大" and quantity 2 gives "Size : Large x2 大": the second "Size", ":"
        // and "x2" are dropped.
        all.append(deduplicated(texts).join(QLatin1Char(' ')));
        if (m.totalAmount > 0 && l.showComboModifierPrice) all.append(money(m.totalAmount));
        if (!m.note.value_or(QString()).isEmpty()) all.append(noteText(*m.note, m.notePrice));
        for (const OrderModifierSpecialRequest& r : m.specialRequestList) {
          all.append(priced({QStringLiteral("-"), requestTexts(c, r)}, r.price));
        }
      }
      c.b.write1(text(all.join(QLatin1Char(' ')), size).setOffset(0.18).setWidth(0.62));
      c.b.moveY(5);
    }
  }

  // The sub-line's own note comes last and prints even when combo modifiers and requests are
  // switched off.
  if (!combo.note.value_or(QString()).isEmpty()) {
    c.b.write1(bold(noteText(*combo.note, combo.notePrice), size).setOffset(0.12));
  }
}

}  // namespace SalesReceiptParts

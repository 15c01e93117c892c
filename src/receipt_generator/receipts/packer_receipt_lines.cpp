// The packer ticket's order lines and combo parts.
#include "receipt_generator/receipts/packer_receipt_builder.h"

#include "print_util/strings/order_strings.h"

using namespace KitchenTicketText;

namespace {

// The row styles of a line and what hangs under it. Names, sub-rows, markers and notes
// are struck through on a voided order; quantities, prices and amounts never are.
struct LineRows {
  IReceiptBuilder& b;
  const PackerReceipt& layout;
  bool voided;

  ReceiptLine struck(ReceiptLine line) const {
    line.setDecoration(voided ? TextDecoration::lineThrough : TextDecoration::none);
    return line;
  }
  ReceiptLine at(const QString& text, qint64 size, double offset, double width) const {
    return struck(ReceiptLine(text).setFontSize(int(size)).setOffset(offset).setWidth(width));
  }

  void item(const QString& quantity, const QString& name, const QString& price) const {
    const int size = int(layout.orderItemSize);
    b.write3(ReceiptLine(quantity).setFontSize(size),
             struck(ReceiptLine(name).setFontSize(size).setFontWeight().setOffset(0.1).setWidth(0.6)),
             ReceiptLine(price).setFontSize(size).setAlignment(Alignment::right));
  }
  void lineSub(const QString& text) const { b.write1(at(text, layout.modificationSize, 0.14, 0.66)); }
  void requestSub(const QString& text) const { b.write1(at(text, layout.modificationSize, 0.18, 0.62)); }
  void comboRequestSub(const QString& text) const { b.write1(at(text, layout.modificationSize, 0.22, 0.58)); }
  void amount(const QString& name, const QString& value) const {
    const int size = int(layout.modificationSize);
    b.write2(at(name, size, 0.1, 0.6), ReceiptLine(value).setFontSize(size).setAlignment(Alignment::right));
  }
  void marker(const QString& text) const { b.write1(at(text, 9, 0.1, 0.9)); }
  void lineNote(const QString& text) const {
    b.write1(at(text, layout.modificationSize, 0.1, 0.9).setFontWeight());
  }
  void comboName(const QString& text) const {
    b.write1(at(text, layout.modificationSize, 0.12, 0.58).setFontWeight());
  }
  void comboNote(const QString& text) const {
    b.write1(at(text, layout.modificationSize, 0.12, 0.88).setFontWeight());
  }
};

QString quantityMark(qint64 quantity) { return withNumber(u"x", quantity); }

// "* note", " ($1.00)" after it when the note carries a price.
QString packerNoteText(const QString& note, double notePrice) {
  if (notePrice > 0) return concat({u"* ", note, u" ", bracketedMoney(notePrice)});
  return concat({u"* ", note});
}

template <class Request>
QString packerRequestNames(const Printer& printer, const Request& request, bool unique = true) {
  const auto name = [&](qint64 language) { return requestName(request.prefix, request.requestID, language); };
  if (unique) return uniquePerLanguage(printer, u" ", name);
  SpacedText all;
  for (const PrinterLanguage& language : printer.languages) all.add(name(language.languageID));
  return all.take();
}

QString groupNames(const Printer& printer, const OrderModifierDetail& modifier) {
  return uniquePerLanguage(printer, u" ",
                           [&](qint64 language) { return modifierGroupName(modifier.modifierGroupID, language); });
}

QString packerModifierNames(const Printer& printer, const OrderModifierDetail& modifier) {
  return uniquePerLanguage(printer, u" ",
                           [&](qint64 language) { return modifierName(modifier.modifierItemID, language); });
}

// "-", the request's names, then its price and "xN" when set.
template <class Request>
QString lineRequestText(const Printer& printer, const Request& request) {
  TextBuffer text;
  text.append(u"- ");
  appendUniquePerLanguage(text, printer, u" ", [&](qint64 language, TextBuffer& out) {
    appendRequestName(out, request.prefix, request.requestID, language);
  });
  if (request.price > 0) text.append(u" (").append(money(request.price)).append(u")");
  if (request.quantity > 1) text.append(u" x").appendNumber(request.quantity);
  return text.take();
}

}  // namespace

void PackerReceiptBuilder::createOrderDetail(IReceiptBuilder& b, const Printer& printer, const PackerReceipt& layout,
                                             const Order& order, const OrderDetail& line, qint64 q,
                                             LineOrderTypes& lineTypes) {
  const LineRows rows{b, layout, order.orderStatus == QLatin1String("void")};
  const MenuItem& item = catalogueItem(line.menuItemID);

  const QString quantity =
      q > 1 || layout.showOneQty || line.splitCount > 1 ? numberText(q) : QString();
  const QString name = uniquePerLanguage(printer, u"\n", [&](qint64 language) {
    return itemNameText(item, line, language, layout.showAbbreviate, QString());
  });
  const double unitShare = line.quantity != 0 ? double(q) / double(line.quantity) : 0.0;
  const QString price = money((line.subtotalAmount + line.membershipDiscountAmount()) * unitShare);
  rows.item(quantity, name, price);
  b.moveY(5);

  for (const OrderSpecialRequest& request : line.specialRequestList) rows.lineSub(lineRequestText(printer, request));

  if (layout.separateModification) {
    for (const OrderModifierDetail& modifier : line.modifierList) {
      SpacedText parts;
      if (layout.showModGroupName) parts.add(groupNames(printer, modifier)).add(QStringLiteral(":"));
      parts.add(packerModifierNames(printer, modifier));
      if (modifier.totalAmount > 0) parts.add(bracketedMoney(modifier.totalAmount));
      if (modifier.quantity > 1) parts.add(quantityMark(modifier.quantity));
      rows.lineSub(parts.take());
      if (modifier.note && !modifier.note->isEmpty()) rows.lineSub(packerNoteText(*modifier.note, modifier.notePrice));
      for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
        rows.requestSub(lineRequestText(printer, request));
      }
      b.moveY(5);
    }
  } else {
    // Every modifier in one row: its parts written side by side, one space between.
    TextBuffer text;
    bool opened = false;
    const auto part = [&]() -> TextBuffer& {
      if (opened) text.append(u" ");
      opened = true;
      return text;
    };
    const auto bracketed = [&](double amount) { part().append(u"(").append(money(amount)).append(u")"); };
    for (const OrderModifierDetail& modifier : line.modifierList) {
      appendUniquePerLanguage(part(), printer, u" ", [&](qint64 language, TextBuffer& out) {
        if (layout.showModGroupName) {
          appendModifierGroupName(out, modifier.modifierGroupID, language);
          out.append(u" : ");
        }
        appendModifierName(out, modifier.modifierItemID, language);
      });
      if (modifier.totalAmount > 0) bracketed(modifier.totalAmount);
      if (modifier.quantity > 1) part().append(u"x").appendNumber(modifier.quantity);
      if (modifier.note && !modifier.note->isEmpty()) {
        part().append(u"* ").append(*modifier.note);
        if (modifier.notePrice > 0) text.append(u" (").append(money(modifier.notePrice)).append(u")");
      }
      for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
        part().append(u"-");
        appendUniquePerLanguage(part(), printer, u" ", [&](qint64 language, TextBuffer& out) {
          appendRequestName(out, request.prefix, request.requestID, language);
        });
        if (request.price > 0) bracketed(request.price);
        if (request.quantity > 1) part().append(u"x").appendNumber(request.quantity);
      }
    }
    rows.lineSub(text.take());
    b.moveY(5);
  }

  for (const OrderComboDetail& part : line.comboDetailsList) {
    if (part.quantity < 1) continue;
    const qint64 times = layout.splitSameItems ? part.quantity : 1;
    for (qint64 i = 0; i < times; ++i) createComboDetails(b, printer, layout, order, part);
  }

  for (const OrderPromotionDetail& promotion : line.promotionList) {
    rows.amount(promotion.name, concat({u"-", money(promotion.amount)}));
  }
  for (const OrderDiscount& discount : line.discountList) {
    rows.amount(discount.name, concat({u"-", money(discount.amount)}));
  }
  for (const OrderSurcharge& surcharge : line.surchargeList) rows.amount(surcharge.name, money(surcharge.amount));

  const QString lineType = lineTypes.of(line);
  if (lineType != order.orderType) {
    const bool dineIn = !order.isTableOrder();
    rows.marker(QStringLiteral("※ ") + joined(perLanguage(printer, [&](qint64 language) {
                  return ReceiptOrderStrings::getOrderTypeString(lineType, dineIn, int(language));
                })));
  }
  if (line.note && !line.note->isEmpty()) rows.lineNote(packerNoteText(*line.note, line.notePrice));
}

void PackerReceiptBuilder::createComboDetails(IReceiptBuilder& b, const Printer& printer, const PackerReceipt& layout,
                                              const Order& order, const OrderComboDetail& part) {
  const LineRows rows{b, layout, order.orderStatus == QLatin1String("void")};
  const MenuItem& item = catalogueItem(part.menuItemID);

  rows.comboName(uniquePerLanguage(printer, u"\n", [&](qint64 language) {
    SpacedText parts;
    parts.add(item.getName(language, layout.showAbbreviate));
    if (part.variantID) parts.add(concat({u"(", variantName(*part.variantID, language), u")"}));
    if (part.price > 0) parts.add(concat({u"(+", money(part.price), u")"}));
    if (!layout.splitSameItems && part.quantity > 1) parts.add(quantityMark(part.quantity));
    return parts.take();
  }));
  b.moveY(5);

  if (layout.showComboSpecialRequest) {
    for (const OrderSpecialRequest& request : part.specialRequestList) {
      SpacedText parts;
      parts.add(QStringLiteral("-")).add(packerRequestNames(printer, request));
      if (request.price > 0) parts.add(money(request.price));
      rows.requestSub(parts.take());
    }
  }

  if (layout.showComboModifier) {
    if (layout.separateModification) {
      for (const OrderModifierDetail& modifier : part.modifierList) {
        SpacedText parts;
        if (layout.showModGroupName) parts.add(groupNames(printer, modifier)).add(QStringLiteral(":"));
        parts.add(packerModifierNames(printer, modifier));
        if (modifier.quantity > 1) parts.add(quantityMark(modifier.quantity));
        if (modifier.totalAmount > 0) parts.add(money(modifier.totalAmount));
        rows.requestSub(parts.take());
        if (modifier.note && !modifier.note->isEmpty()) rows.requestSub(packerNoteText(*modifier.note, modifier.notePrice));
        for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
          SpacedText requestParts;
          requestParts.add(QStringLiteral("-")).add(packerRequestNames(printer, request));
          if (request.price > 0) requestParts.add(money(request.price));
          rows.comboRequestSub(requestParts.take());
        }
      }
    } else {
      SpacedText parts;
      for (const OrderModifierDetail& modifier : part.modifierList) {
        parts.add(uniquePerLanguage(printer, u" ", [&](qint64 language) {
          SpacedText text;
          if (layout.showModGroupName) {
            text.add(modifierGroupName(modifier.modifierGroupID, language)).add(QStringLiteral(":"));
          }
          text.add(modifierName(modifier.modifierItemID, language)).add(quantityMark(modifier.quantity));
          return text.take();
        }));
        if (modifier.totalAmount > 0 && layout.showComboModifierPrice) parts.add(money(modifier.totalAmount));
        if (modifier.note && !modifier.note->isEmpty()) parts.add(packerNoteText(*modifier.note, modifier.notePrice));
        if (layout.showComboSpecialRequest) {
          for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
            parts.add(QStringLiteral("-")).add(packerRequestNames(printer, request, false));
            if (request.price > 0) parts.add(money(request.price));
          }
        }
      }
      rows.requestSub(parts.take());
    }
    b.moveY(5);
  }

  if (part.note && !part.note->isEmpty()) rows.comboNote(packerNoteText(*part.note, part.notePrice));
}

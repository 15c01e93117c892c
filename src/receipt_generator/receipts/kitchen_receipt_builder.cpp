/*
 * Prints kitchen tickets for order lines, sent or voided, on a network printer. Both print calls
 * go through _queueTickets, which finds the printer and its layout, asks one callback how the
 * lines are split into tickets, draws them with a second callback and queues the results. A
 * drawing is a header followed by the lines, walked seat by seat, with combo parts nested under
 * their line. The layout's cutOneByOne and splitSameItems settings steer both the splitting and
 * the drawing, so a change on one side has to be matched on the other.
 */
#include "receipt_generator/receipts/kitchen_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "print_util/print_log.h"
#include "print_util/strings/order_strings.h"
#include "receipt_generator/printer_pool.h"
#include "utils/async/clock.h"

#include <QSet>

#include <algorithm>

using namespace KitchenTicketText;

namespace {

QString kitchenTag(const QString& printerName) { return QStringLiteral("KitchenReceipt - ") + printerName; }

// The runner ticket's two row styles.
struct RunnerRows {
  // Both members are borrowed references, so a RunnerRows must stay within the drawing call that
  // created it.
  IReceiptBuilder& b;
  const KitchenReceipt& layout;

  // The name starts at 0.1 of the width, after the quantity. With prices shown it takes 0.6, which
  // leaves 0.3 for the price; without them it takes the remaining 0.9. The price cell is passed in
  // both cases and is then empty.
  void item(const QString& quantity, const QString& name, const QString& price) const {
    const int size = int(layout.orderItemSize);
    b.write3(ReceiptLine(quantity).setFontSize(size),
             ReceiptLine(name).setFontSize(size).setFontWeight().setOffset(0.1).setWidth(layout.showPrice ? 0.6 : 0.9),
             ReceiptLine(price).setFontSize(size).setFontWeight().setAlignment(Alignment::right));
  }
  // Uses the same 0.1 offset as the item name, so sub rows line up under the name and not under
  // the quantity.
  void sub(const QString& text) const {
    b.write1(ReceiptLine(text).setFontSize(int(layout.modificationSize)).setOffset(0.1).setWidth(0.9));
  }
};

// A template because line requests and modifier requests are different types; it needs just their
// prefix and requestID.
template <class Request>
QString requestNames(const Printer& printer, const Request& request) {
  return uniquePerLanguage(printer, QStringLiteral(" "),
                           [&](qint64 language) { return requestName(request.prefix, request.requestID, language); });
}

QString modifierNames(const Printer& printer, const OrderModifierDetail& modifier) {
  return uniquePerLanguage(printer, QStringLiteral(" "),
                           [&](qint64 language) { return modifierName(modifier.modifierItemID, language); });
}

// "* note", " (1.5)" after it when the note carries a price.
QString noteText(const QString& note, double notePrice) {
  QString text = QStringLiteral("* ") + note;
  // A note without a price, or with a price of zero, gets no brackets at all.
  if (notePrice > 0) text += QStringLiteral(" (") + decimal(notePrice) + QLatin1Char(')');
  return text;
}

}  // namespace

TicketPrint KitchenReceiptBuilder::printRunnerReceipt(const PosTerminalLocalPrinterSettingOption& option,
                                                      const Order& order, const PrintHistory& lines, bool escPosText,
                                                      PrinterPool& pool) {
  // The split depends on the layout, which is known only after the lookup inside _queueTickets,
  // hence a callback and not a ready list. The lambdas capture the arguments by reference, which
  // holds because they run before this call returns.
  return _queueTickets(
      option, order, escPosText, pool, [&](const KitchenReceipt& layout) { return cutIntoTickets(layout, lines); },
      [&](IReceiptBuilder& b, const Printer& printer, const KitchenReceipt& layout, const PrintHistory& ticket,
          LineOrderTypes& lineTypes) { getRunnerReceiptImage(b, printer, layout, order, ticket, lineTypes); });
}

TicketPrint KitchenReceiptBuilder::printVoidReceipt(const PosTerminalLocalPrinterSettingOption& option,
                                                    const Order& order, const PrintHistory& lines,
                                                    const QString& reason, bool escPosText, PrinterPool& pool) {
  return _queueTickets(
      option, order, escPosText, pool, [&](const KitchenReceipt&) { return QList<PrintHistory>{lines}; },
      [&](IReceiptBuilder& b, const Printer& printer, const KitchenReceipt& layout, const PrintHistory& ticket,
          LineOrderTypes& lineTypes) { getVoidReceiptImage(b, printer, layout, order, ticket, reason, lineTypes); });
}

// Shared frame of both ticket kinds: tickets decides how many there are, draw fills one renderer.
// A missing printer, a missing layout, a failed drawing and a refused job all reach the caller
// through the returned TicketPrint.
TicketPrint KitchenReceiptBuilder::_queueTickets(
    const PosTerminalLocalPrinterSettingOption& option, const Order& order, bool escPosText, PrinterPool& pool,
    const std::function<QList<PrintHistory>(const KitchenReceipt&)>& tickets,
    const std::function<void(IReceiptBuilder&, const Printer&, const KitchenReceipt&, const PrintHistory&,
                             LineOrderTypes&)>& draw) {
  TicketPrint outcome;
  const std::shared_ptr<Printer> printer = ReceiptFrame::cachedPrinter(option.id);
  // A missing printer sets both error and result. A missing layout further down sets just the
  // result, to the text that reportNoFormat gives.
  if (!printer) {
    outcome.error = QStringLiteral("Printer ") + option.id + QStringLiteral(" is not in the printer cache");
    outcome.result = notQueued;
    PrintLog::info(QLatin1Char('[') + kitchenTag(option.id) + QLatin1String("] ") + outcome.error);
    return outcome;
  }
  const QString name = printer->name.value_or(QString());
  const LayoutLookup<KitchenReceipt> lookup = ReceiptFrame::kitchenReceiptFor(printer);
  if (!lookup.found()) {
    outcome.result = ReceiptFrame::reportNoFormat(TemplatedDocument::kitchenReceipt, lookup.miss, name).result;
    return outcome;
  }
  const KitchenReceipt& layout = *lookup.layout;
  // Created once and passed to each drawing, so all tickets of this call work on the same
  // LineOrderTypes object.
  LineOrderTypes lineTypes(order, kitchenTag(name));
  const QString tag = ReceiptFrame::printerTag(name, option.ip);
  for (const PrintHistory& ticket : tickets(layout)) {
    const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
    // The try block covers the drawing alone. An exception from build or from queueing passes on
    // to the caller.
    try {
      draw(*builder, *printer, layout, ticket, lineTypes);
    } catch (const std::exception& e) {
      // The tickets queued before stay queued; the caller learns that this one is lost.
      outcome.error = QString::fromUtf8(e.what());
      PrintLog::info(QLatin1Char('[') + kitchenTag(name) + QLatin1String("] ") + outcome.error);
      // Tickets after the failed one are not drawn either.
      break;
    }
    outcome.jobs.append(ReceiptFrame::queueNetworkJob(pool, tag, option.ip, builder->build(), int(option.beep),
                                                      QLatin1String(documentWord)));
  }
  // One failure spoils the overall result: if the second of three tickets throws, one job is
  // listed, error is set and result is notQueued. With no tickets at all the loop adds nothing and
  // the result is allQueued.
  bool allTaken = outcome.error.isEmpty();
  for (const QueuedPrint& job : outcome.jobs) allTaken = allTaken && job.queued();
  outcome.result = allTaken ? allQueued : notQueued;
  return outcome;
}

// Without cutOneByOne all lines share one ticket. With it, each line gets a ticket of its own that
// also carries its history record, which generateNoChangeDetail later needs to work out the
// quantity. The lines must be non-null and have an id, since both are dereferenced unchecked.
QList<PrintHistory> KitchenReceiptBuilder::cutIntoTickets(const KitchenReceipt& layout, const PrintHistory& lines) {
  if (!layout.cutOneByOne) return {lines};
  QList<PrintHistory> tickets;
  for (const OrderDetail::Ptr& line : lines.getDetails()) {
    const std::optional<OrderDetailHistory> record = lines.historyOf(*line->id);
    PrintHistory ticket;
    ticket.addRecord(line, record);
    qint64 times = 1;
    // With splitSameItems there is a ticket per unit not yet in the record: quantity 5 with 2
    // recorded gives three tickets, and no record gives five. A difference of zero or less adds
    // none. Without splitSameItems the line gets one ticket for its whole quantity.
    if (layout.splitSameItems) times = record ? line->quantity - record->quantity : line->quantity;
    // The repeated tickets are identical; generateNoChangeDetail prints quantity 1 on them because
    // splitSameItems is set.
    for (qint64 i = 0; i < times; ++i) tickets.append(ticket);
  }
  return tickets;
}

void KitchenReceiptBuilder::getRunnerReceiptImage(IReceiptBuilder& b, const Printer& printer,
                                                  const KitchenReceipt& layout, const Order& order,
                                                  const PrintHistory& ticket, LineOrderTypes& lineTypes) {
  getHeader(layout, b, printer, order);
  createNoChangeKitchenReceipt(layout, b, printer, order, ticket, lineTypes);
}

void KitchenReceiptBuilder::getVoidReceiptImage(IReceiptBuilder& b, const Printer& printer,
                                                const KitchenReceipt& layout, const Order& order,
                                                const PrintHistory& ticket, const QString& reason,
                                                LineOrderTypes& lineTypes) {
  // The header comes before the band, so the order number and table, where the layout shows them,
  // stand above it.
  getHeader(layout, b, printer, order);
  // The band tells the cook at a glance that these lines are off, whatever the layout shows.
  b.write1(ReceiptLine(QString::fromLatin1(kVoidBand))
               .setFontSize(int(std::max(layout.orderNumberSize, layout.orderItemSize)))
               .setAlignment(Alignment::center)
               .setFontWeight());
  b.drawSolidLine();
  createNoChangeKitchenReceipt(layout, b, printer, order, ticket, lineTypes);
  // A reason made up of blanks counts as none, and then its divider is left out too.
  if (!reason.trimmed().isEmpty()) {
    b.drawSolidLine();
    b.write1(ReceiptLine(QStringLiteral("Reason: ") + reason.trimmed()).setFontSize(int(layout.modificationSize)));
  }
}

// Writes what applies to the whole order. Apart from the order remark at the end, everything here
// depends on showHeader. Names that exist per language are fetched through perLanguage for the
// given printer and joined into one row.
void KitchenReceiptBuilder::getHeader(const KitchenReceipt& layout, IReceiptBuilder& b, const Printer& printer,
                                      const Order& order) {
  if (layout.showHeader) {
    b.moveY(int(layout.headerSpace));
    if (layout.showOrderNumber) {
      b.write1(ReceiptLine(QLatin1Char('#') + order.getOrderNumber())
                   .setFontSize(int(layout.orderNumberSize))
                   .setAlignment(Alignment::center));
    }
    QStringList typeParts;
    if (layout.showOrderType) {
      const QString kind = order.getOrderType();
      // Dine-in and bar orders ask getOrderTypeString for the wording with a table, whether or not
      // a table name is set.
      const bool hasTable = kind == QLatin1String("dinein") || kind == QLatin1String("bar");
      typeParts << perLanguage(printer, [&](qint64 language) {
        return ReceiptOrderStrings::getOrderTypeString(order.orderType, hasTable, int(language));
      });
    }
    const QString table = order.tableName.value_or(QString());
    // Table A5 with 4 guests adds ": A5(4)" behind the order type. The row below is written even
    // if both parts are switched off.
    if (layout.showTable && !table.isEmpty()) {
      typeParts << QStringLiteral(": ") + table + QLatin1Char('(') + QString::number(order.numOfGuest) + QLatin1Char(')');
    }
    b.write1(ReceiptLine(joined(typeParts))
                 .setFontSize(int(layout.orderTypeSize))
                 .setAlignment(Alignment::center)
                 .setFontWeight());
    // Banners have a fixed size of 12 and ignore the layout's font sizes.
    const auto banner = [&](const QString& text) {
      b.write1(ReceiptLine(text).setFontSize(12).setAlignment(Alignment::center).setFontWeight());
    };
    if (order.origin == QLatin1String("Online Order")) {
      banner(QStringLiteral("***") + joined(perLanguage(printer, [&](qint64 language) {
               return ReceiptOrderStrings::getPlatformString(order.originPlatform, int(language));
             })) + QStringLiteral("***"));
    }
    if (order.originOrderNumber && !order.originOrderNumber->isEmpty()) {
      banner(QStringLiteral("———#") + *order.originOrderNumber + QStringLiteral("———"));
    }
    // "Scheduled" depends on the due time as well: a scheduled order without one gets neither
    // banner.
    if (order.timeDue) {
      if (order.originStatus == QLatin1String("scheduled")) banner(QStringLiteral("Scheduled"));
      // The due time as the terminal's wall clock reads it, as on the packer ticket.
      banner(QLatin1Char('(') +
             DateTimeExtension::format(order.timeDue->toLocal(), QStringLiteral("MM/dd/yy EEE h:mm a")) +
             QLatin1Char(')'));
    }
    if (layout.showOrderTime || layout.showCashierInfo) {
      // This is the moment of printing, read from the clock, and not a time stored in the order. A
      // ticket printed again later shows the later time.
      const QString now = layout.showOrderTime
                              ? DateTimeExtension::format(Clock::instance().now(), QStringLiteral("M/d/yy hh:mm a"))
                              : QString();
      // Both cells are passed even if one is empty, which keeps the server's name on the right
      // when the time is off.
      b.write2(ReceiptLine(now).setFontSize(int(layout.orderTimeSize)),
               ReceiptLine(layout.showCashierInfo ? QStringLiteral("Server: ") + order.serverName : QString())
                   .setFontSize(int(layout.cashierInfoSize))
                   .setAlignment(Alignment::right));
    }
    const QString customer = order.customerName.value_or(QString());
    const QString phone = order.customerPhone.value_or(QString());
    const bool showName = layout.customerName && !customer.isEmpty();
    const bool showPhone = layout.customerPhoneNumber && !phone.isEmpty();
    // The divider belongs to the customer rows, so it is drawn only if at least one of them
    // follows.
    if (showName || showPhone) {
      b.drawSolidLine();
      if (showName) b.write1(ReceiptLine(QLatin1Char('(') + customer + QLatin1Char(')')).setFontSize(int(layout.cashierInfoSize)));
      if (showPhone) b.write1(ReceiptLine(QLatin1Char('(') + phone + QLatin1Char(')')).setFontSize(int(layout.cashierInfoSize)));
    }
    b.drawSolidLine();
  }
  // Stands outside the showHeader block on purpose of the layout flag: a remark for the cook still
  // prints on a layout without a header.
  if (layout.orderRemark && !order.note.isEmpty()) {
    b.write1(ReceiptLine(QStringLiteral("* ") + order.note).setFontSize(int(layout.orderRemarkSize)));
    b.drawSolidLine();
  }
}

// Walks the order's seats and picks out the lines whose ids are on the ticket, instead of walking
// the ticket itself. That gives the printout the order's own sequence and makes seats and break
// lines available, while the ticket supplies the history records.
void KitchenReceiptBuilder::createNoChangeKitchenReceipt(const KitchenReceipt& layout, IReceiptBuilder& b,
                                                         const Printer& printer, const Order& order,
                                                         const PrintHistory& ticket, LineOrderTypes& lineTypes) {
  QSet<QString> ticketIds(ticket.detailIds().begin(), ticket.detailIds().end());
  for (const OrderSeat::Ptr& seat : order.seatList) {
    if (!seat) continue;
    // True while no line has been printed since the last divider. Starting as true keeps a leading
    // break line from drawing one, and two break lines in a row draw a single divider: A, break,
    // break, B gives one between A and B.
    bool divided = true;
    bool captionDue = true;
    for (const OrderDetail::Ptr& line : seat->detailsList) {
      if (!line) continue;
      // With cutOneByOne a break line gets no divider and goes through the id test below like any
      // other line.
      if (line->breakLine && !layout.cutOneByOne) {
        if (!divided) b.drawSolidLine(4, 2);
        divided = true;
        continue;
      }
      // Skipped lines leave divided and captionDue alone, so a seat with nothing on this ticket
      // prints no caption.
      if (!line->id || !ticketIds.contains(*line->id)) continue;
      // What counts is the number of seats in the order, not on the ticket. A ticket for one seat
      // of a shared table still names that seat, directly above its first printed line.
      if (captionDue && order.seatList.size() > 1) {
        b.moveY(20);
        b.write1(ReceiptLine(seat->toString())
                     .setFontSize(int(layout.orderItemSize))
                     .setAlignment(Alignment::center)
                     .setFontWeight());
        b.moveY(20);
        captionDue = false;
      }
      generateNoChangeDetail(layout, b, printer, order, *line, ticket.historyOf(*line->id), lineTypes);
      if (layout.cutOneByOne) break;
      divided = false;
    }
  }
}

// Prints one order line with its requests, modifiers, combo parts, differing order type and note.
// The loop repeats the whole block when units are printed one by one.
void KitchenReceiptBuilder::generateNoChangeDetail(const KitchenReceipt& layout, IReceiptBuilder& b,
                                                   const Printer& printer, const Order& order,
                                                   const OrderDetail& line,
                                                   const std::optional<OrderDetailHistory>& record,
                                                   LineOrderTypes& lineTypes) {
  const RunnerRows rows{b, layout};
  const MenuItem& item = catalogueItem(line.menuItemID);
  qint64 q = line.quantity;
  // Only the change since the record is printed: 5 ordered with 2 recorded gives 3. When both are
  // equal, the full quantity is kept.
  if (record && record->quantity != line.quantity) q = line.quantity - record->quantity;
  // For q = 3: splitSameItems alone gives three passes of quantity 1; together with cutOneByOne it
  // gives one pass of quantity 1, as cutIntoTickets has already repeated the runner ticket;
  // without splitSameItems it is one pass of quantity 3.
  const bool unitPasses = layout.splitSameItems && !layout.cutOneByOne;
  const qint64 passes = unitPasses ? q : 1;
  const qint64 u = layout.splitSameItems ? 1 : q;
  const bool subQuantities = layout.showOneQtyForSubItem;

  // The names do not depend on the pass, so they are worked out once before the loop. Different
  // languages go on separate lines of the same cell.
  const QString name = uniquePerLanguage(printer, QStringLiteral("\n"), [&](qint64 language) {
    return itemNameText(item, line, language, layout.showAbbreviate, QStringLiteral(" "));
  });

  for (qint64 pass = 0; pass < passes; ++pass) {
    // A quantity of 1 stays blank unless the layout asks for it with showOneQty.
    const QString quantity = layout.showOneQty || u > 1 ? QString::number(u) : QString();
    // The price is the share of the printed units: a subtotal of 30.00 for 5 units with u = 3
    // gives 18.00. The test for zero quantity prevents a division by zero and leaves the price
    // blank.
    const QString price =
        layout.showPrice && line.quantity != 0 ? money(line.subtotalAmount * double(u) / double(line.quantity)) : QString();
    rows.item(quantity, name, price);

    for (const OrderSpecialRequest& request : line.specialRequestList) {
      QStringList parts{QStringLiteral("-"), requestNames(printer, request)};
      if (request.price > 0 && layout.showPrice) parts << bracketedMoney(request.price);
      // subQuantities makes a count of 1 visible as "x1"; otherwise counts start to show at 2.
      if (request.quantity > 1 || subQuantities) parts << QLatin1Char('x') + QString::number(request.quantity);
      rows.sub(joined(parts));
    }

    // Two styles for the same data: a row per modifier and per request here, or everything
    // collected into one running row in the else branch.
    if (layout.separateModification) {
      for (const OrderModifierDetail& modifier : line.modifierList) {
        QStringList parts;
        if (modifier.quantity > 1 || subQuantities) parts << QString::number(modifier.quantity) + QLatin1Char('*');
        parts << modifierNames(printer, modifier);
        if (layout.showPrice && modifier.totalAmount > 0) parts << bracketedMoney(modifier.totalAmount);
        rows.sub(joined(parts));
        if (modifier.note && !modifier.note->isEmpty()) rows.sub(noteText(*modifier.note, modifier.notePrice));
        for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
          QStringList requestParts{QStringLiteral("-")};
          if (request.quantity > 1 || subQuantities) requestParts << QString::number(request.quantity) + QStringLiteral("* ");
          requestParts << requestNames(printer, request);
          if (request.price > 0 && layout.showPrice) requestParts << bracketedMoney(request.price);
          rows.sub(joined(requestParts));
        }
      }
    } else {
      QStringList parts;
      for (const OrderModifierDetail& modifier : line.modifierList) {
        parts << modifierNames(printer, modifier);
        if (layout.showPrice && modifier.totalAmount > 0) parts << bracketedMoney(modifier.totalAmount);
        if (modifier.note && !modifier.note->isEmpty()) parts << noteText(*modifier.note, modifier.notePrice);
        // The comma is an entry of its own after each modifier and each request, so the last one
        // is followed by a comma too.
        parts << QStringLiteral(",");
        for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
          parts << QStringLiteral("-");
          if (request.quantity > 1 || subQuantities) parts << QString::number(request.quantity) + QLatin1Char('*');
          parts << requestNames(printer, request);
          if (request.price > 0 && layout.showPrice) parts << bracketedMoney(request.price);
          parts << QStringLiteral(",");
        }
      }
      rows.sub(joined(parts));
    }

    // Runs within the pass, so three unit passes print the combo's parts three times.
    generateNoChangeComboDetail(layout, b, printer, line);

    const QString lineType = lineTypes.of(line);
    // The type is printed just for lines that differ from the order, such as a takeaway item on a
    // dine-in order. The table flag here comes from the table name, while getHeader takes it from
    // the kind of order.
    if (lineType != order.orderType) {
      const bool hasTable = !order.tableName.value_or(QString()).isEmpty();
      rows.sub(QStringLiteral("※ ") + joined(perLanguage(printer, [&](qint64 language) {
                 return ReceiptOrderStrings::getOrderTypeString(lineType, hasTable, int(language));
               })));
    }
    if (line.note && !line.note->isEmpty()) rows.sub(QStringLiteral("* ") + *line.note);

    // These layouts have a single pass at most, so the loop ends here. A cut ticket gets no dotted
    // divider, since nothing else of the line follows on it.
    if (!layout.splitSameItems || layout.cutOneByOne) {
      if (layout.dividedLine && !layout.cutOneByOne) b.drawSolidLine(4, 2);
      break;
    }
    // Reached when units are printed one by one; the divider then follows each unit, including the
    // last.
    if (layout.dividedLine) b.drawSolidLine(4, 2);
  }
}

// Prints the parts of a combo at the size of modifications. A line without parts prints nothing
// here.
void KitchenReceiptBuilder::generateNoChangeComboDetail(const KitchenReceipt& layout, IReceiptBuilder& b,
                                                        const Printer& printer, const OrderDetail& line) {
  const RunnerRows rows{b, layout};
  const bool subQuantities = layout.showOneQtyForSubItem;
  const int size = int(layout.modificationSize);
  for (const OrderComboDetail& part : line.comboDetailsList) {
    const MenuItem& item = catalogueItem(part.menuItemID);
    // Parts that are not assigned to this printer are left out, so a combo can appear on several
    // printers with different parts.
    if (!item.hasPrinter(printer.id)) continue;
    // This split looks at splitSameItems alone, unlike the one for whole lines: a part of quantity
    // 2 prints as two rows of 1 even on a ticket that was cut for its line.
    const qint64 passes = layout.splitSameItems ? part.quantity : 1;
    const qint64 d = layout.splitSameItems ? 1 : part.quantity;
    for (qint64 pass = 0; pass < passes; ++pass) {
      // The part's quantity, name and price on one row, as a line's are.
      const QString quantity = layout.showOneQty || d > 1 ? QString::number(d) : QString();
      QString price;
      if (layout.showPrice) {
        // A part of quantity 4 with a subtotal of 8.00 gives 2.00 a row when split, as d is 1 and
        // the share 0.25. When not split, the share is 1; a quantity of zero gives a share of 0
        // instead of a division by zero.
        const double share = part.quantity != 0 ? double(d) / double(part.quantity) : 0.0;
        price = money(part.subtotalAmount * share);
      }
      // Duplicates are removed after the count and the variant are added, so two languages merge
      // only if the complete text is the same.
      const QStringList names = deduplicated(perLanguage(printer, [&](qint64 language) {
        QStringList parts;
        if (subQuantities || d > 1) parts << QString::number(d) + QLatin1Char('x');
        parts << item.getName(language, layout.showAbbreviate);
        if (part.variantID) parts << QLatin1Char('(') + variantName(*part.variantID, language) + QLatin1Char(')');
        return joined(parts);
      }));
      QStringList shown;
      // The first language stands plain and any further one in brackets, so the names can be told
      // apart on a single row.
      for (qsizetype i = 0; i < names.size(); ++i) {
        shown << (i == 0 ? names[i] : QLatin1Char('(') + names[i] + QLatin1Char(')'));
      }
      b.write3(ReceiptLine(quantity).setFontSize(size),
               ReceiptLine(joined(shown)).setFontSize(size).setOffset(0.1).setWidth(layout.showPrice ? 0.6 : 0.9),
               ReceiptLine(price).setFontSize(size).setAlignment(Alignment::right));
      if (part.note) rows.sub(QStringLiteral("* ") + *part.note);
      for (const OrderSpecialRequest& request : part.specialRequestList) {
        QStringList parts{QStringLiteral("-"), requestNames(printer, request)};
        if (layout.showPrice && request.price > 0) parts << bracketedMoney(request.price);
        rows.sub(joined(parts));
      }
      // The same choice as for the line's own modifiers: separate rows, or one running row with
      // commas.
      if (layout.separateModification) {
        for (const OrderModifierDetail& modifier : part.modifierList) {
          QStringList parts;
          if (modifier.quantity > 1 || subQuantities) parts << QString::number(modifier.quantity) + QLatin1Char('*');
          parts << modifierNames(printer, modifier);
          if (layout.showPrice && modifier.totalAmount > 0) parts << bracketedMoney(modifier.totalAmount);
          rows.sub(joined(parts));
          if (modifier.note && !modifier.note->isEmpty()) rows.sub(noteText(*modifier.note, modifier.notePrice));
          for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
            QStringList requestParts{QStringLiteral("-"), requestNames(printer, request)};
            if (layout.showPrice && request.price > 0) requestParts << bracketedMoney(request.price);
            rows.sub(joined(requestParts));
          }
        }
      } else {
        QStringList parts;
        for (const OrderModifierDetail& modifier : part.modifierList) {
          if (modifier.quantity > 1 || subQuantities) parts << QString::number(modifier.quantity) + QLatin1Char('*');
          parts << modifierNames(printer, modifier);
          if (layout.showPrice && modifier.totalAmount > 0) parts << bracketedMoney(modifier.totalAmount);
          if (modifier.note && !modifier.note->isEmpty()) parts << noteText(*modifier.note, modifier.notePrice);
          parts << QStringLiteral(",");
          for (const OrderModifierSpecialRequest& request : modifier.specialRequestList) {
            parts << QStringLiteral("-") << requestNames(printer, request);
            if (layout.showPrice && request.price > 0) parts << bracketedMoney(request.price);
            parts << QStringLiteral(",");
          }
        }
        rows.sub(joined(parts));
      }
    }
  }
}

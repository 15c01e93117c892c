#include "receipt_generator/receipts/packer_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "local_storage/local_storage.h"
#include "models/store_data/applied_store_data.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/print_log.h"
#include "print_util/strings/order_strings.h"
#include "receipt_generator/printer_pool.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using KitchenTicketText::LineOrderTypes;

namespace {

QString packerTag(const QString& printerName) { return QStringLiteral("PackerReceipt - ") + printerName; }

void logRefusal(const QString& printerName, const QString& text) {
  PrintLog::info(QLatin1Char('[') + packerTag(printerName) + QLatin1String("] ") + text);
}

ReceiptLine cell(const QString& text, qint64 size) { return ReceiptLine(text).setFontSize(int(size)); }

// The first record of each line id.
QHash<QString, const OrderDetailHistory*> firstRecords(const QList<OrderDetailHistory>& history) {
  QHash<QString, const OrderDetailHistory*> records;
  records.reserve(history.size());
  for (const OrderDetailHistory& record : history) {
    if (!records.contains(record.id)) records.insert(record.id, &record);
  }
  return records;
}

const OrderDetailHistory* recordOf(const QHash<QString, const OrderDetailHistory*>& records,
                                   const OrderDetail& line) {
  if (!line.id) return nullptr;
  return records.value(*line.id, nullptr);
}

// Everything the ticket cannot be laid out without, checked before anything is drawn.
std::optional<QString> missingInput(const PackerReceipt& layout, const Order& order, const PackerStoreData& store) {
  if (!store.tipsSetting) return QStringLiteral("No tip setting in the store data");
  if (!store.branch) return QStringLiteral("No branch stored on this terminal");
  if (layout.showPaymentInfo && !store.posDisplaySetting) return QStringLiteral("No display setting in the store data");
  if (layout.showHeader && layout.showOrderTime && !order.created) return QStringLiteral("The order has no creation time");
  return std::nullopt;
}

// The checks both entries make before laying the ticket out. Gives the printer and its
// layout, or the outcome of a refusal.
struct Prepared {
  std::shared_ptr<Printer> printer;
  std::optional<PackerReceipt> layout;
  PackerChanges changes;
  std::optional<TicketPrint> refusal;
};

Prepared prepare(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                 const QList<OrderDetail::Ptr>& sendingDetails, const QList<OrderDetailHistory>& history,
                 bool ignoreChangeCheck, const PackerStoreData& store, PrintEntry entry, LineOrderTypes& lineTypes) {
  Prepared prepared;
  TicketPrint refusal;
  if (!order.hasDetails()) {
    refusal.result = entry == PrintEntry::network ? PackerReceiptBuilder::nothingToPrint : QString();
    prepared.refusal = refusal;
    return prepared;
  }
  prepared.printer = ReceiptFrame::cachedPrinter(option.id);
  if (!prepared.printer) {
    refusal.error = QStringLiteral("Printer ") + option.id + QStringLiteral(" is not in the printer cache");
    refusal.result = entry == PrintEntry::network ? PackerReceiptBuilder::notQueued : QString();
    logRefusal(option.id, refusal.error);
    prepared.refusal = refusal;
    return prepared;
  }
  const QString name = prepared.printer->name.value_or(QString());
  const LayoutLookup<PackerReceipt> lookup = ReceiptFrame::packerReceiptFor(prepared.printer);
  if (!lookup.found()) {
    refusal.result = ReceiptFrame::reportNoFormat(TemplatedDocument::packerReceipt, lookup.miss, name, entry).result;
    prepared.refusal = refusal;
    return prepared;
  }
  prepared.layout = lookup.layout;
  prepared.changes = PackerReceiptBuilder::getChanges(*prepared.printer, order, sendingDetails, history, lineTypes);
  if (!prepared.changes.areChangesEligibleForPrint() && !ignoreChangeCheck) {
    logRefusal(name, PackerReceiptBuilder::nothingToPrint);
    refusal.result = entry == PrintEntry::network ? PackerReceiptBuilder::nothingToPrint : QString();
    prepared.refusal = refusal;
    return prepared;
  }
  if (const std::optional<QString> missing = missingInput(*prepared.layout, order, store)) {
    logRefusal(name, *missing);
    refusal.error = *missing;
    refusal.result = entry == PrintEntry::network ? PackerReceiptBuilder::notQueued : QString();
    prepared.refusal = refusal;
  }
  return prepared;
}

// Lays the ticket out; an error of the layout becomes the outcome's error.
bool layOut(IReceiptBuilder& builder, const Prepared& prepared, const Order& order,
            const QList<OrderDetailHistory>& history, const PackerStoreData& store, LineOrderTypes& lineTypes,
            TicketPrint& outcome) {
  try {
    PackerReceiptBuilder::getPackerReceiptImage(builder, *prepared.printer, *prepared.layout, order, prepared.changes,
                                                history, store, lineTypes);
    return true;
  } catch (const std::exception& e) {
    outcome.error = QString::fromUtf8(e.what());
    logRefusal(prepared.printer->name.value_or(QString()), outcome.error);
    return false;
  }
}

}  // namespace

PackerStoreData PackerStoreData::current() {
  PackerStoreData data;
  try {
    data.branch = LocalStorage::branch();
  } catch (const std::exception&) {
    data.branch.reset();  // a stored branch that does not read counts as none
  }
  if (const auto applied = AppliedStoreData::current()) {
    data.tipsSetting = applied->tipsSetting;
    data.posDisplaySetting = applied->posDisplaySetting;
    data.logo = applied->storeLogo;
  }
  return data;
}

TicketPrint PackerReceiptBuilder::printPackerReceipt(const PosTerminalLocalPrinterSettingOption& option,
                                                     const Order& order, const QList<OrderDetail::Ptr>& sendingDetails,
                                                     const QList<OrderDetailHistory>& history, bool ignoreChangeCheck,
                                                     bool escPosText, PrinterPool& pool, const PackerStoreData& store) {
  const QString name = [&] {
    const auto printer = ReceiptFrame::cachedPrinter(option.id);
    return printer ? printer->name.value_or(QString()) : option.id;
  }();
  LineOrderTypes lineTypes(order, packerTag(name));
  const Prepared prepared =
      prepare(option, order, sendingDetails, history, ignoreChangeCheck, store, PrintEntry::network, lineTypes);
  if (prepared.refusal) return *prepared.refusal;

  TicketPrint outcome;
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  if (!layOut(*builder, prepared, order, history, store, lineTypes, outcome)) {
    outcome.result = notQueued;
    return outcome;
  }
  outcome.jobs.append(ReceiptFrame::queueNetworkJob(pool, ReceiptFrame::printerTag(name, option.ip), option.ip,
                                                    builder->build(), int(option.beep), QLatin1String(documentWord)));
  outcome.result = outcome.printed() ? created : notQueued;
  return outcome;
}

TicketPrint PackerReceiptBuilder::printPackerReceiptUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                        const Order& order,
                                                        const QList<OrderDetail::Ptr>& sendingDetails,
                                                        const QList<OrderDetailHistory>& history,
                                                        bool ignoreChangeCheck, PrinterPool& pool,
                                                        const PackerStoreData& store) {
  if (option.ip != PrinterPool::usbKey) return {};
  const auto cached = ReceiptFrame::cachedPrinter(option.id);
  LineOrderTypes lineTypes(order, packerTag(cached ? cached->name.value_or(QString()) : option.id));
  const Prepared prepared =
      prepare(option, order, sendingDetails, history, ignoreChangeCheck, store, PrintEntry::usb, lineTypes);
  if (prepared.refusal) return *prepared.refusal;

  TicketPrint outcome;
  ImageReceiptBuilder builder;  // the default part height: a long ticket goes out in parts
  if (!layOut(builder, prepared, order, history, store, lineTypes, outcome)) return outcome;
  const PrinterNameLookup names = ReceiptFrame::cachedPrinterNames();
  outcome.jobs = ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(), [&] { return names(option.id); },
      [&](const QString& printerName) { return ReceiptFrame::printerTag(printerName, option.ip); },
      QLatin1String(documentWord));
  return outcome;
}

PackerChanges PackerReceiptBuilder::getChanges(const Printer& printer, const Order& order,
                                               const QList<OrderDetail::Ptr>& sendingDetails,
                                               const QList<OrderDetailHistory>& history, LineOrderTypes& lineTypes) {
  PackerChanges changes;
  const QHash<QString, const OrderDetailHistory*> records = firstRecords(history);
  QSet<QString> sendingIds;
  QSet<const OrderDetail*> sendingLines;
  sendingIds.reserve(sendingDetails.size());  // made once for the lines sent, not grown as they come
  sendingLines.reserve(sendingDetails.size());
  for (const OrderDetail::Ptr& line : sendingDetails) {
    if (!line) continue;
    sendingLines.insert(line.get());
    if (line->id) sendingIds.insert(*line->id);
  }
  const bool orderFits = lineTypes.fits(printer, order.orderType);

  for (const OrderSeat::Ptr& seat : order.seatList) {
    if (!seat) continue;
    for (const OrderDetail::Ptr& line : seat->detailsList) {
      if (!line || line->isDeleted()) continue;
      const OrderDetailHistory* record = recordOf(records, *line);
      if (line->breakLine) {
        changes.newItems.append(line);
        changes.existingItems.append(line);
        continue;
      }
      if (!orderFits && (printer.orderTypes.isEmpty() || !lineTypes.fits(printer, lineTypes.of(*line)))) continue;

      const QString status = line->sendStatus.value_or(QString());
      const bool carried = line->id && sendingIds.contains(*line->id);
      if ((status == QLatin1String("new") || status == QLatin1String("no print")) && carried && !record) {
        changes.newItems.append(line);
      } else if (!record || record->quantity >= line->quantity) {
        if (status != QLatin1String("new")) changes.existingItems.append(line);
      } else {
        changes.existingItems.append(line);
        if (sendingLines.contains(line.get())) changes.newItems.append(line);
      }
      if (record) changes.hasHistory = true;
    }
  }

  if (!changes.hasHistory && !history.isEmpty()) {
    QSet<QString> live;
    for (const OrderDetail::Ptr& line : order.detailList()) {
      if (line && !line->isDeleted() && line->id) live.insert(*line->id);
    }
    for (const OrderDetailHistory& record : history) {
      if (!live.contains(record.id)) {
        changes.hasHistory = true;
        break;
      }
    }
  }
  return changes;
}

void PackerReceiptBuilder::getPackerReceiptImage(IReceiptBuilder& b, const Printer& printer,
                                                 const PackerReceipt& layout, const Order& order,
                                                 const PackerChanges& changes,
                                                 const QList<OrderDetailHistory>& history,
                                                 const PackerStoreData& store, LineOrderTypes& lineTypes) {
  if (!store.tipsSetting) throw PackerTicketError("No tip setting in the store data");
  if (!store.branch) throw PackerTicketError("No branch stored on this terminal");
  const KitchenTicketText::NameScope names;  // the ticket names the same few modifiers on many lines
  if (layout.showHeader) getReceiptHeader(b, printer, layout, order, store);
  if (layout.showCustomerInfo) getCustomerDetails(b, layout, order);
  getNotes(b, layout, order);
  qint64 itemCount = 0;
  if (layout.showOrder) itemCount = writeOrderSection(b, printer, layout, order, changes, history, lineTypes);
  if (layout.showPaymentInfo) writePaymentSection(b, printer, layout, order, itemCount, store);
  writeClosingBlocks(b, layout, order, store);
}

void PackerReceiptBuilder::getReceiptHeader(IReceiptBuilder& b, const Printer& printer, const PackerReceipt& layout,
                                            const Order& order, const PackerStoreData& store) {
  if (order.printCount > 0) {
    b.write1(ReceiptLine((order.isReprint ? QStringLiteral("Reprint ") : QStringLiteral("Duplicate ")) +
                         QStringLiteral(" (") + QString::number(order.printCount) + QLatin1Char(')'))
                 .setFontSize(8)
                 .setAlignment(Alignment::right));
  }
  b.moveY(int(layout.headerSpace));
  if (layout.showLogo && !store.logo.isEmpty()) {
    b.drawImage(store.logo, Alignment::center, 0.5);
    b.moveY(10);
  }
  if (layout.showOrderNumber) {
    const qint64 size = layout.orderNumberSize;
    b.write1(cell(QLatin1Char('#') + order.getOrderNumber(), size).setAlignment(Alignment::center).setFontWeight());
    const QString kind = order.getOrderType();
    const bool dineIn = kind == QLatin1String("dinein") || kind == QLatin1String("bar");
    const QString types = KitchenTicketText::perLanguage(printer, [&](qint64 language) {
                            return ReceiptOrderStrings::getOrderTypeString(order.orderType, dineIn, int(language));
                          }).join(QLatin1Char(' '));
    b.write1(cell(types, size).setAlignment(Alignment::center).setFontWeight());
    if (order.origin == QLatin1String("Online Order")) {
      const QString platforms = KitchenTicketText::perLanguage(printer, [&](qint64 language) {
                                  return ReceiptOrderStrings::getPlatformString(order.originPlatform, int(language));
                                }).join(QLatin1Char(' '));
      b.write1(cell(QStringLiteral("***") + platforms + QStringLiteral("***"), 12)
                   .setAlignment(Alignment::center)
                   .setFontWeight());
    }
    if (order.originOrderNumber && !order.originOrderNumber->isEmpty()) {
      b.write1(cell(QStringLiteral("———#") + *order.originOrderNumber + QStringLiteral("———"), 12)
                   .setAlignment(Alignment::center)
                   .setFontWeight());
    }
    if (order.timeDue) {
      b.moveY(10);
      const bool scheduled = order.originStatus == QLatin1String("scheduled");
      b.write1OnBlack(cell(scheduled ? QStringLiteral("Scheduled") : QStringLiteral("Time Due"), 12)
                          .setAlignment(Alignment::center)
                          .setFontWeight());
      b.write1OnBlack(
          cell(DateTimeExtension::format(order.timeDue->toLocal(), QStringLiteral("MM/dd/yy EEE h:mm a")), 12)
              .setAlignment(Alignment::center)
              .setFontWeight());
    }
    b.moveY(10);
  }
  if (layout.showStoreInfo) {
    const Branch& branch = *store.branch;
    const qint64 size = layout.storeInfoSize;
    const auto row = [&](const QString& text) { b.write1(cell(text, size).setAlignment(Alignment::center)); };
    row(branch.name.value_or(QString()));
    row(branch.street.value_or(QString()));
    row(branch.city.value_or(QString()) + QLatin1Char(' ') + branch.state.value_or(QString()) + QLatin1Char(' ') +
        branch.zip.value_or(QString()));
    row(branch.phone.value_or(QString()));
  }
  if (layout.headerText && !layout.headerText->isEmpty()) {
    b.write1(cell(*layout.headerText, layout.storeInfoSize).setAlignment(Alignment::center));
  }
  if (order.orderStatus == QLatin1String("void")) {
    b.write1(cell(QStringLiteral("———Void Order———"), 12).setAlignment(Alignment::center).setFontWeight());
    if (order.voidReason && !order.voidReason->isEmpty()) b.write1(cell(*order.voidReason, 12).setFontWeight());
  }
  b.moveY(30);
  if (order.isTableOrder() || order.originPlatform == QLatin1String("CATERING")) {
    const QString table = order.tableName.value_or(QString());
    b.write2(cell(table.isEmpty() ? QString() : QStringLiteral("Table: ") + table, layout.cashierInfoSize).setFontWeight(),
             cell(QStringLiteral("Guests: ") + QString::number(order.numOfGuest), layout.cashierInfoSize)
                 .setAlignment(Alignment::right));
  }
  QString time;
  if (layout.showOrderTime) {
    if (!order.created) throw PackerTicketError("The order has no creation time");
    time = DateTimeExtension::format(order.created->toLocal(), QStringLiteral("M/d/yy hh:mm a"));
  }
  b.write2(cell(time, layout.orderTimeSize),
           cell(layout.showCashierInfo ? QStringLiteral("Server: ") + order.serverName : QString(),
                layout.cashierInfoSize)
               .setAlignment(Alignment::right));
  b.drawSolidLine();
}

void PackerReceiptBuilder::getCustomerDetails(IReceiptBuilder& b, const PackerReceipt& layout, const Order& order) {
  bool written = false;
  const auto row = [&](const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return;
    b.write1(cell(*text, layout.customerInfoSize));
    written = true;
  };
  row(order.customerName);
  row(order.customerPhone);
  if (order.orderType == QLatin1String("delivery")) row(order.customerAddress);
  if (written) b.drawSolidLine();
}

void PackerReceiptBuilder::getNotes(IReceiptBuilder& b, const PackerReceipt& layout, const Order& order) {
  bool written = false;
  if (layout.orderRemark && !order.note.isEmpty()) {
    b.write1(cell(QStringLiteral("* ") + order.note, layout.orderRemarkSize).setFontWeight());
    written = true;
  }
  if (order.taxExemptID && !order.taxExemptID->isEmpty()) {
    b.write1(cell(QStringLiteral("TAX EXEMPT: ") + *order.taxExemptID, layout.orderRemarkSize).setFontWeight());
    written = true;
  }
  if (written) b.drawSolidLine();
}

qint64 PackerReceiptBuilder::writeOrderSection(IReceiptBuilder& b, const Printer& printer, const PackerReceipt& layout,
                                               const Order& order, const PackerChanges& changes,
                                               const QList<OrderDetailHistory>& history, LineOrderTypes& lineTypes) {
  const QHash<QString, const OrderDetailHistory*> records = firstRecords(history);
  qint64 itemCount = 0;

  bool divided = true;
  bool shown = false;
  for (qsizetype i = 0; i < changes.existingItems.size(); ++i) {
    const OrderDetail& line = *changes.existingItems[i];
    const bool last = i == changes.existingItems.size() - 1;
    if (!line.breakLine) {
      const OrderDetailHistory* record = recordOf(records, line);
      const qint64 q = record ? std::min(line.quantity, record->quantity) : line.quantity;
      createOrderDetail(b, printer, layout, order, line, q, lineTypes);
      itemCount += q;
      shown = true;
      divided = false;
    } else if (!divided && !last) {
      b.drawSolidLine(4, 2);
      divided = true;
    }
    if (!last && layout.dividedLine) b.drawSolidLine(4, 2);
  }

  const bool anyNewItem = std::any_of(changes.newItems.begin(), changes.newItems.end(),
                                      [](const OrderDetail::Ptr& line) { return !line->breakLine; });
  if (anyNewItem) {
    if (shown) {
      b.moveY(20);
      b.write1(cell(QStringLiteral("*** NEWLY ADDED ***"), layout.orderItemSize)
                   .setAlignment(Alignment::center)
                   .setFontWeight());
      b.moveY(20);
    }
    bool newDivided = true;
    for (qsizetype i = 0; i < changes.newItems.size(); ++i) {
      const OrderDetail& line = *changes.newItems[i];
      const bool last = i == changes.newItems.size() - 1;
      if (line.breakLine) {
        if (!newDivided) b.drawSolidLine(4, 2);
        newDivided = true;
      } else {
        const OrderDetailHistory* record = recordOf(records, line);
        const qint64 q = record ? line.quantity - record->quantity : line.quantity;
        createOrderDetail(b, printer, layout, order, line, q, lineTypes);
        itemCount += q;
        newDivided = false;
      }
      if (!last && layout.dividedLine) b.drawSolidLine(4, 2);
    }
  }
  b.drawSolidLine();
  return itemCount;
}

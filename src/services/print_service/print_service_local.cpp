// The print service's printing on this device itself: a receipt image on a printer of the
// operating system, and the hand-held's kitchen ticket of the lines routed to its own printer.
#include "services/print_service/print_service.h"

#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_printer.h"
#include "platform/device_print_channel.h"
#include "platform/system_printer.h"
#include "print_util/canvas/print_utils.h"
#include "print_util/system_printer/receipt_page_pdf.h"
#include "utils/alert_sink.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

#include <QImage>

#include <algorithm>
#include <exception>

// Starts the print and returns at once. The coroutine takes its arguments by value, so the
// caller's strings may go away while it still runs. The caller learns nothing of the outcome; a
// failure ends up in the log.
void PrintService::_printToPrinter(const QString& image, const std::optional<QString>& printerName) {
  spawn(_printToWindowPrinter(image, printerName), nullptr);
}

// A missing and an empty printer name are treated alike: both fall back to the name kept in local
// storage. The true or false of the print is dropped here.
QCoro::Task<> PrintService::_printToWindowPrinter(QString image, std::optional<QString> printerName) {
  const QString wanted = printerName && !printerName->isEmpty() ? *printerName : LocalStorage::printerName();
  co_await _printOnSystemPrinter(std::move(image), wanted);
}

// Returns true only after printPdf has accepted the page; each failure, a thrown one included, is
// logged and becomes false.
QCoro::Task<bool> PrintService::_printOnSystemPrinter(QString image, QString wanted) {
  try {
    SystemPrinter& system = SystemPrinter::instance();
    const QStringList installed = system.printerNames();
    // The picture is decoded before the printer is looked up, so a broken image is logged as such
    // even when the printer is missing too.
    const QImage picture = QImage::fromData(QByteArray::fromBase64(image.toLatin1()), "PNG");
    if (picture.isNull()) {
      qCWarning(lcServices).noquote() << "receipt image does not decode; not printed on" << wanted;
      co_return false;
    }
    const QByteArray pdf = ReceiptPagePdf::compose(picture);
    const auto found = std::find(installed.begin(), installed.end(), wanted);
    // The name must match an installed printer exactly and also pass the name check; being in the
    // list is not enough.
    if (found == installed.end() || !SystemPrinter::isAcceptableName(wanted)) {
      qCWarning(lcServices).noquote() << "no system printer named" << wanted;
      co_return false;
    }
    if (!system.printPdf(*found, pdf)) {
      qCWarning(lcServices).noquote() << "printing on" << wanted << "failed:" << system.lastError();
      co_return false;
    }
    co_return true;
  } catch (const std::exception& e) {
    qCWarning(lcServices).noquote() << "printing on" << wanted << "failed:" << e.what();
  }
  co_return false;
}

// Works in two stages: first it gathers the lines that belong on a local printer, then it prints
// them as one ticket. The Order is taken by value, so it stays valid across the awaits.
QCoro::Task<> PrintService::printKitchenReceipt(Order order) {
  QList<std::shared_ptr<Printer>> localPrinters;
  QList<OrderSeat::Ptr> seats;
  const QList<std::shared_ptr<MenuItem>>& items = LocalStorage::menuItems();
  for (const OrderSeat::Ptr& original : order.seatList) {
    if (!original) continue;
    // A copy of the seat, because its line list is replaced below and the order's own seat must
    // keep all its lines. The lines themselves stay shared.
    auto seat = std::make_shared<OrderSeat>(*original);
    QList<OrderDetail::Ptr> selection;
    for (const OrderDetail::Ptr& line : original->detailsList) {
      if (!line) continue;
      const auto item = std::find_if(items.begin(), items.end(), [&](const std::shared_ptr<MenuItem>& m) {
        // A menu item without an id matches no line, and a line without a menu item is left off
        // the ticket.
        return m && m->id && *m->id == line->menuItemID;
      });
      if (item == items.end()) continue;
      for (const std::shared_ptr<MenuItemPrinter>& assignment : (*item)->printers) {
        if (!assignment || !assignment->printerMulti || !assignment->printerMulti->printToLocal) continue;
        const std::shared_ptr<Printer>& printer = assignment->printerMulti;
        const bool listed = std::any_of(localPrinters.begin(), localPrinters.end(),
                                        [&](const std::shared_ptr<Printer>& p) { return p->id == printer->id; });
        // Printers are told apart by id, so ten lines for one printer list it once.
        if (!listed) localPrinters.append(printer);
        selection.append(line);
      }
    }
    QList<OrderDetail::Ptr> kept;
    for (const OrderDetail::Ptr& line : selection) {
      // A line with no send status counts as an empty string and is dropped like one already sent.
      const QString status = line->sendStatus.value_or(QString());
      if (status == QStringLiteral("new") || status == QStringLiteral("modified")) kept.append(line);
    }
    seat->detailsList = kept;
    seats.append(seat);
  }
  if (seats.isEmpty() || localPrinters.isEmpty()) co_return;
  for (const OrderSeat::Ptr& seat : seats) {
    if (seat->detailsList.isEmpty()) co_return;
  }
  // On the store server's relay the store prints the hand-held's kitchen tickets itself.
  if (LocalStorage::printerType() != printerTypeName(PrinterType::localPrinter)) co_return;
  // Only this copy gets the reduced seats; the order's other fields go to the ticket as they are.
  Order ticket = order;
  ticket.seatList = seats;
  // The list was checked for being empty above, so first() is valid. The printer is copied by
  // value and is the first one met while walking the seats.
  const Printer printer = *localPrinters.first();
  const QString brand = LocalStorage::deviceBrand();
  try {
    // Thrown inside the try so that an unsupported brand takes the same path as a failed print:
    // one log line and one alert. Past this check the brand is sunmi or pax, which is why the else
    // below needs no test.
    if (brand != QLatin1String("sunmi") && brand != QLatin1String("pax"))
      throw std::runtime_error("this hand-held has no printer of its own");
    const QString image = co_await PrintUtils::generateKitchenReceipt(ticket, printer);
    if (brand == QLatin1String("pax")) co_await Paxpay::print(image);
    else co_await Sunmi::print(image);
  } catch (const std::exception& e) {
    qCWarning(lcServices).noquote() << "the hand-held's kitchen copy of order" << order.id << "did not print:" << e.what();
    AlertSink::failed(QStringLiteral("The kitchen copy did not print on this hand-held's printer."));
  }
}

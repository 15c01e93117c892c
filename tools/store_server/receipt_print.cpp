/*
 * Builds an order's receipt as one ESC/POS byte string and delivers such bytes to a printer over
 * TCP. receiptBytes appends what the generator returns piece by piece, so the order of its
 * statements is the order on the paper, and nothing is sent while it runs. sendToPrinter knows
 * nothing of receipts: it checks the address, then runs a nested event loop until the bytes are
 * written, an error comes or the time runs out. The two share no state.
 */
#include "receipt_print.h"
#include "json_text.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include "print_util/escpos/esc_pos_generator.h"

namespace store_server {

namespace {

using json_text::_q;
// A missing key, a value that is no number and an object that is no object all read as 0.0, so the
// "> 0" tests below also leave out sums the order does not carry.
double _money(const Json& object, const char* key) {
  return object.is_object() && object.contains(key) && object[key].is_number() ? object[key].get<double>() : 0.0;
}
QString _amount(double value) { return QString::number(value, 'f', 2); }

// One line with `left` at the start and `right` at the end of the paper's width.
QString _row(const QString& left, const QString& right, int width) {
  // With a width of 48 and "12.50" on the right, room is 48 - 5 - 1 = 42: the left text is cut or
  // padded to 42, then come a blank and the sum. The floor of 1 keeps the count positive when the
  // right text fills the line.
  const int room = std::max(1, width - int(right.size()) - 1);
  return left.left(room).leftJustified(room, QLatin1Char(' ')) + QLatin1Char(' ') + right;
}

}  // namespace

QByteArray receiptBytes(const Json& order, const Json& cardTransactions, bool cashDrawer, const QString& storeName) {
  const EscPosGenerator esc(PaperSize::mm80);
  const int width = esc.charsPerLine();
  QByteArray out = esc.reset();
  if (cashDrawer) out += esc.drawer();
  const PosStyles title{.bold = true, .align = PosAlign::center, .width = 2, .height = 2};
  const PosStyles centred{.align = PosAlign::center};
  const PosStyles bold{.bold = true};
  out += esc.text(storeName, title, 1);
  out += esc.text(QStringLiteral("Order #%1").arg(_q(order.value("orderNumber", Json()))), PosStyles{.bold = true, .align = PosAlign::center});
  QStringList about{_q(order.value("orderType", Json()))};
  if (!_q(order.value("tableName", Json())).isEmpty()) about << QStringLiteral("Table %1").arg(_q(order["tableName"]));
  if (!_q(order.value("serverName", Json())).isEmpty()) about << _q(order["serverName"]);
  out += esc.text(about.join(QStringLiteral(" - ")), centred);
  if (!_q(order.value("created", Json())).isEmpty()) out += esc.text(_q(order["created"]), centred);
  if (!_q(order.value("customerName", Json())).isEmpty()) out += esc.text(_q(order["customerName"]), centred);
  out += esc.hr();

  for (const Json& seat : order.value("seatList", Json::array())) {
    for (const Json& line : seat.value("detailsList", Json::array())) {
      // A quantity that is missing or not a JSON integer counts as 0, and the line is then left
      // off the paper together with its modifiers and note.
      const qint64 quantity = line.value("quantity", Json(0)).is_number_integer() ? line["quantity"].get<qint64>() : 0;
      if (quantity < 1) continue;
      QString name = _q(line.value("displayName", Json()));
      if (name.isEmpty()) name = _q(line.value("menuItemName", Json()));
      out += esc.text(_row(QStringLiteral("%1 x %2").arg(quantity).arg(name), _amount(_money(line, "subtotalAmount")), width));
      for (const Json& m : line.value("modifierList", Json::array()))
        if (!_q(m.value("name", Json())).isEmpty()) out += esc.text(QStringLiteral("    ") + _q(m["name"]));
      if (!_q(line.value("note", Json())).isEmpty()) out += esc.text(QStringLiteral("    * ") + _q(line["note"]));
    }
  }
  out += esc.hr();

  out += esc.text(_row(QStringLiteral("Subtotal"), _amount(_money(order, "subtotalAmount")), width));
  if (_money(order, "totalDiscountAmount") > 0)
    out += esc.text(_row(QStringLiteral("Discount"), QLatin1Char('-') + _amount(_money(order, "totalDiscountAmount")), width));
  if (_money(order, "totalSurchargeAmount") > 0)
    out += esc.text(_row(QStringLiteral("Surcharge"), _amount(_money(order, "totalSurchargeAmount")), width));
  if (_money(order, "deliveryFee") > 0) out += esc.text(_row(QStringLiteral("Delivery fee"), _amount(_money(order, "deliveryFee")), width));
  out += esc.text(_row(QStringLiteral("Tax"), _amount(_money(order, "totalTaxAmount")), width));
  if (_money(order, "tipsAmount") > 0) out += esc.text(_row(QStringLiteral("Tip"), _amount(_money(order, "tipsAmount")), width));
  out += esc.text(_row(QStringLiteral("Total"), _amount(_money(order, "totalAmount")), width), bold);

  const Json payments = order.value("paymentList", Json::array());
  if (!payments.empty()) out += esc.hr();
  for (const Json& p : payments) {
    QString kind = _q(p.value("paymentType", Json()));
    if (!kind.isEmpty()) kind[0] = kind[0].toUpper();
    const QString card = _q(p.value("cardNumber", Json()));
    // At most the last four characters are printed, however much of the number the payment holds;
    // a shorter text comes out whole.
    if (!card.isEmpty()) kind += QStringLiteral(" ****") + card.right(4);
    out += esc.text(_row(kind, _amount(_money(p, "paidAmount")), width));
  }
  if (_money(order, "changeAmount") > 0) out += esc.text(_row(QStringLiteral("Change"), _amount(_money(order, "changeAmount")), width));
  // Anything but an array is taken as an empty one. The conditional makes a temporary, which the
  // range-for keeps alive until the loop ends.
  for (const Json& t : cardTransactions.is_array() ? cardTransactions : Json::array()) {
    if (!t.is_object()) continue;
    const QString card = _q(t.value("cardType", Json())) + QStringLiteral(" ****") + _q(t.value("cardNum", Json())).right(4);
    out += esc.text(_row(card, _amount(_money(t, "totalAmount")), width));
    if (!_q(t.value("authCode", Json())).isEmpty()) out += esc.text(QStringLiteral("Approval ") + _q(t["authCode"]));
  }
  if (_money(order, "balanceAmount") > 0)
    out += esc.text(_row(QStringLiteral("Balance due"), _amount(_money(order, "balanceAmount")), width), bold);
  out += esc.feed(1);
  out += esc.text(QStringLiteral("Thank you"), centred);
  out += esc.cut();
  return out;
}

QString sendToPrinter(const QString& address, const QByteArray& bytes, int timeoutMs) {
  QString host = address.trimmed();
  quint16 port = 9100;
  if (const qsizetype colon = host.lastIndexOf(QLatin1Char(':')); colon > 0 && host.count(QLatin1Char(':')) == 1) {
    bool ok = false;
    const uint p = host.mid(colon + 1).toUInt(&ok);
    if (!ok || p == 0 || p > 65535) return QStringLiteral("The printer's address %1 does not read").arg(address);
    port = quint16(p);
    host = host.left(colon);
  }
  // QHostAddress reads address literals and looks up no names, so "localhost" comes out null and
  // is refused.
  const QHostAddress ip(host);
  if (ip.isNull()) return QStringLiteral("The printer's address %1 does not read").arg(address);
  if (!ip.isLoopback()) return QStringLiteral("The printer at %1 is not on this machine; this server prints on loopback only").arg(address);

  // Waited for in a loop of its own, so that a printer in this same program is served meanwhile.
  QTcpSocket socket;
  // Declared after the socket and so destroyed before it: the handlers below have this loop as
  // their context and are disconnected by the time the socket's destructor runs.
  QEventLoop wait;
  QTimer timer;
  timer.setSingleShot(true);
  QString failure;
  bool written = false;
  QObject::connect(&socket, &QTcpSocket::connected, &wait, [&] { socket.write(bytes); });
  // The signal may come several times for one write; the receipt counts as taken once nothing is
  // left in the socket's buffer. The disconnect asked for then ends the loop through disconnected.
  QObject::connect(&socket, &QTcpSocket::bytesWritten, &wait, [&] {
    if (socket.bytesToWrite() > 0) return;
    written = true;
    socket.disconnectFromHost();
  });
  QObject::connect(&socket, &QTcpSocket::disconnected, &wait, &QEventLoop::quit);
  QObject::connect(&socket, &QTcpSocket::errorOccurred, &wait, [&] {
    // Once the bytes are out, an error such as the printer closing first no longer makes the print
    // a failure.
    if (!written) failure = socket.errorString();
    wait.quit();
  });
  QObject::connect(&timer, &QTimer::timeout, &wait, [&] {
    failure = QStringLiteral("no answer in %1 s").arg(timeoutMs / 1000.0);
    wait.quit();
  });
  timer.start(timeoutMs);
  socket.connectToHost(ip, port);
  wait.exec();
  socket.abort();
  if (!failure.isEmpty()) return QStringLiteral("The printer at %1 did not take the receipt: %2").arg(address, failure);
  // Reached when the connection ended before the whole buffer was reported written and no error
  // text was noted.
  if (!written) return QStringLiteral("The printer at %1 did not take the receipt").arg(address);
  return {};
}

}  // namespace store_server

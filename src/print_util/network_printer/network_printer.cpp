/*
 * Drives a printer over a QTcpSocket: connect() opens it as a coroutine and sends the reset,
 * text() and drawer() pass generator bytes to _write(), and disconnect() gives the socket up to a
 * delayed abort. They share _socket, a guarded pointer that turns null once the socket is deleted.
 */
#include "print_util/network_printer/network_printer.h"

#include "print_util/network_printer/printer_socket.h"
#include "utils/async/clock.h"

#include <QHostAddress>

#include <QCoro/QCoroAbstractSocket>

NetworkPrinter::NetworkPrinter(const CapabilityProfile& profile) : _generator(PaperSize::mm80, profile) {}

NetworkPrinter::~NetworkPrinter() {
  // A connection not handed to disconnect() ends with the printer object.
  if (_socket) _socket->deleteLater();
}

QCoro::Task<PosPrintResult> NetworkPrinter::connect(QString host, std::chrono::milliseconds timeout) {
  QHostAddress address;
  // Only a literal IP address parses; a host name gets the time-out result at once, before any
  // socket is touched.
  if (!address.setAddress(host)) co_return PosPrintResult::timeout();
  if (_socket) _socket->deleteLater();
  auto* socket = new QTcpSocket();
  _socket = socket;
  const bool connected =
      co_await qCoro(socket).connectToHost(address, PrinterSocket::rawPort, QIODevice::ReadWrite, timeout);
  if (!connected || socket->state() != QAbstractSocket::ConnectedState) {
    socket->abort();
    socket->deleteLater();
    co_return PosPrintResult::timeout();
  }
  _write(_generator.reset());
  co_return PosPrintResult::success();
}

void NetworkPrinter::_write(const QByteArray& bytes) {
  // Without a connected socket the bytes are dropped and the caller is not told.
  if (!_socket || _socket->state() != QAbstractSocket::ConnectedState) return;
  _socket->write(bytes);
  _socket->flush();
}

void NetworkPrinter::text(const QString& line, const PosStyles& styles, int linesAfter,
                          bool containsChinese, std::optional<int> maxCharsPerLine) {
  _write(_generator.text(line, styles, linesAfter, containsChinese, maxCharsPerLine));
}

void NetworkPrinter::drawer() { _write(_generator.drawer()); }

void NetworkPrinter::disconnect(std::chrono::milliseconds delay) {
  QPointer<QTcpSocket> socket = _socket;
  // Detached first, so the destructor or a new connect() leaves this socket to its timer; the
  // delay gives written bytes time to leave before abort() discards the rest.
  _socket.clear();
  if (!socket) return;
  Clock::instance().singleShot(delay.count(), socket, [socket] {
    if (!socket) return;
    socket->abort();
    socket->deleteLater();
  });
}

/*
 * Adapts a QSerialPort to the SerialLine interface: calls go down to the port, and its signals
 * come back up as handler calls. The constructor connects the signals once, and each signal looks
 * up `_handlers` when it fires, so handlers can be set or replaced at any time. Errors pass
 * through _onError, which sorts them into timeout, gone or other before reporting them.
 */
#include "serial_port/qt_serial_line.h"

#include <QSerialPort>

#include "platform/serial_port_module.h"

// C linkage keeps the symbol's name unmangled, so it can be looked up by name. The new line is not
// kept here; it belongs to the caller.
extern "C" Q_DECL_EXPORT SerialLine* pos_serial_port_create_line() { return new QtSerialLine; }

namespace {

QSerialPort::DataBits _dataBits(int bits) {
  switch (bits) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    // Any other count falls back to 8 data bits.
    default: return QSerialPort::Data8;
  }
}

QSerialPort::Parity _parity(SerialLine::Parity parity) {
  switch (parity) {
    case SerialLine::Parity::even: return QSerialPort::EvenParity;
    case SerialLine::Parity::odd: return QSerialPort::OddParity;
    case SerialLine::Parity::none: break;
  }
  return QSerialPort::NoParity;
}

}  // namespace

QtSerialLine::QtSerialLine() : _port(new QSerialPort) {
  QObject::connect(_port, &QSerialPort::readyRead, _port, [this] {
    if (const std::function<void()> arrived = _handlers.bytesArrived) arrived();
  });
  QObject::connect(_port, &QSerialPort::errorOccurred, _port, [this] { _onError(); });
}

QtSerialLine::~QtSerialLine() {
  // The QPointer is null if the port has already been deleted.
  if (!_port) return;
  // The connected lambdas capture `this`, and the port outlives the line until its deferred
  // deletion, so they must be cut off before the port is closed.
  QObject::disconnect(_port, nullptr, nullptr, nullptr);
  if (_port->isOpen()) _port->close();
  _port->deleteLater();  // this may run inside one of the port's own signals
}

bool QtSerialLine::open(const QString& portName, const Settings& settings) {
  // An open QSerialPort refuses a second open(), so a reopening closes it first.
  if (_port->isOpen()) _port->close();
  _port->setPortName(portName);
  if (!_port->open(QIODevice::ReadWrite)) return false;
  _port->setBaudRate(settings.baudRate);
  // Any value but 2 means one stop bit.
  _port->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  _port->setDataBits(_dataBits(settings.dataBits));
  _port->setParity(_parity(settings.parity));
  return true;
}

bool QtSerialLine::isOpen() const { return _port->isOpen(); }

void QtSerialLine::close() {
  if (_port->isOpen()) _port->close();
}

qint64 QtSerialLine::write(const QByteArray& bytes) { return _port->write(bytes); }

QByteArray QtSerialLine::readAll() { return _port->readAll(); }

QString QtSerialLine::errorString() const { return _port->errorString(); }

void QtSerialLine::setHandlers(Handlers handlers) { _handlers = std::move(handlers); }

void QtSerialLine::_onError() {
  const QSerialPort::SerialPortError error = _port->error();
  // clearError() below emits errorOccurred again with NoError; this return ends that nested call.
  if (error == QSerialPort::NoError) return;
  // Read before clearError(), which would replace the text.
  const QString why = _port->errorString();
  const Failure failure = error == QSerialPort::TimeoutError    ? Failure::timeout
                          : error == QSerialPort::ResourceError ? Failure::gone
                                                                : Failure::other;
  if (failure != Failure::timeout) _port->clearError();  // a timeout is left as it was
  // Comes last because the handler may delete this line; no member may be touched after it.
  if (const auto failed = _handlers.failed) failed(failure, why);
}

#include "platform/scale/scale_port.h"

namespace {
// The scale's line: 9600 baud, 7 data bits, even parity, one stop bit.
const SerialLine::Settings kScaleLine{
    .baudRate = 9600, .dataBits = 7, .parity = SerialLine::Parity::even, .stopBits = 1};
}  // namespace

ScalePort& ScalePort::shared() {
  // Lives as long as the program; its port is closed by the dialogs that use it.
  static ScalePort* const port = new ScalePort;
  return *port;
}

bool ScalePort::isPortOpen() const { return _line && _line->isOpen(); }

bool ScalePort::isListening() const { return _listening; }

void ScalePort::_setStatus(ScaleStatus status) {
  _status = std::move(status);
  emit statusChanged();
}

void ScalePort::open(const QString& portName) {
  if (_line) {
    close();
    _line.reset();  // a held line that was not open
    _setStatus({});
  }
  _line = SerialLine::create();
  _line->open(portName, kScaleLine);
  _setStatus({.weight = std::nullopt, .message = std::nullopt, .isPortOpen = isPortOpen()});
}

void ScalePort::startListener() {
  if (!_line || _listening) return;
  if (!_line->isOpen()) {
    // A port that never opened has nothing to listen to; why it did not open is the message.
    const QString error = _line->errorString();
    close();
    _line.reset();
    _setStatus({.weight = std::nullopt, .message = error, .isPortOpen = false});
    return;
  }
  _listening = true;
  _line->setHandlers({.bytesArrived = [this] { _onBytes(); },
                      .failed = [this](SerialLine::Failure failure, const QString& why) { _onFailure(failure, why); }});
}

void ScalePort::_onBytes() {
  if (!_line) return;
  const QByteArray chunk = _line->readAll();
  for (const ScaleReading& reading : _buffer.take(chunk)) {
    _unanswered = 0;
    _setStatus({.weight = reading.weight, .message = reading.message, .isPortOpen = isPortOpen()});
  }
}

void ScalePort::_onFailure(SerialLine::Failure failure, const QString& why) {
  if (!_line || failure == SerialLine::Failure::timeout) return;
  // A line that fails for good (the device went away …) ends the connection.
  if (failure == SerialLine::Failure::gone) close();
  _setStatus({.weight = std::nullopt, .message = why, .isPortOpen = isPortOpen()});
}

bool ScalePort::requestWeight() {
  _buffer.clear();
  if (!_line) {
    _setStatus({.weight = std::nullopt, .message = kNotInitialized, .isPortOpen = false});
    return false;
  }
  if (++_unanswered > 2 && _status.weight) {
    _setStatus({.weight = std::nullopt, .message = kNoReply, .isPortOpen = isPortOpen()});
  }
  const qint64 written = _line->write(QByteArray("W\r", 2));
  if (written < 1) {
    _setStatus({.weight = std::nullopt, .message = _line->errorString(), .isPortOpen = isPortOpen()});
    return false;
  }
  return true;
}

void ScalePort::close() {
  if (_line && _line->isOpen()) {
    _line->setHandlers({});
    _line->close();
    _line.reset();  // may be inside one of the line's own handlers: the line allows it
  }
  if (_line) _line->setHandlers({});
  _listening = false;
  _buffer.clear();
  _unanswered = 0;
}

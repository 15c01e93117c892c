#include "platform/scale/scale_port.h"

#include <QSerialPort>

ScalePort& ScalePort::shared() {
  // Lives as long as the program; its port is closed by the dialogs that use it.
  static ScalePort* const port = new ScalePort;
  return *port;
}

bool ScalePort::isPortOpen() const { return _port && _port->isOpen(); }

bool ScalePort::isListening() const { return bool(_listener); }

void ScalePort::_setStatus(ScaleStatus status) {
  _status = std::move(status);
  emit statusChanged();
}

void ScalePort::open(const QString& portName) {
  if (_port) {
    close();
    if (_port) {  // a held port that was not open
      _port->deleteLater();
      _port = nullptr;
    }
    _setStatus({});
  }
  _port = new QSerialPort(portName, this);
  if (!_port->isOpen() && _port->open(QIODevice::ReadWrite)) {
    _port->setBaudRate(QSerialPort::Baud9600);
    _port->setStopBits(QSerialPort::OneStop);
    _port->setDataBits(QSerialPort::Data7);
    _port->setParity(QSerialPort::EvenParity);
  }
  _setStatus({.weight = std::nullopt, .message = std::nullopt, .isPortOpen = isPortOpen()});
}

void ScalePort::startListener() {
  if (!_port || _listener) return;
  if (!_port->isOpen()) {
    // A port that never opened has nothing to listen to.
    const QString error = _port->errorString();
    close();
    _port->deleteLater();
    _port = nullptr;
    _setStatus({.weight = std::nullopt, .message = error, .isPortOpen = false});
    return;
  }
  _listener = connect(_port, &QSerialPort::readyRead, this, &ScalePort::_onBytes);
  _errors = connect(_port, &QSerialPort::errorOccurred, this, &ScalePort::_onError);
}

void ScalePort::_onBytes() {
  if (!_port) return;
  const QByteArray chunk = _port->readAll();
  for (const ScaleReading& reading : _buffer.take(chunk)) {
    _unanswered = 0;
    _setStatus({.weight = reading.weight, .message = reading.message, .isPortOpen = isPortOpen()});
  }
}

void ScalePort::_onError() {
  if (!_port || _port->error() == QSerialPort::NoError || _port->error() == QSerialPort::TimeoutError) return;
  // A line that fails for good (the device went away …) ends the connection.
  const QString error = _port->errorString();
  const bool gone = _port->error() == QSerialPort::ResourceError;
  _port->clearError();
  if (gone) close();
  _setStatus({.weight = std::nullopt, .message = error, .isPortOpen = isPortOpen()});
}

bool ScalePort::requestWeight() {
  _buffer.clear();
  if (!_port) {
    _setStatus({.weight = std::nullopt, .message = kNotInitialized, .isPortOpen = false});
    return false;
  }
  if (++_unanswered > 2 && _status.weight) {
    _setStatus({.weight = std::nullopt, .message = kNoReply, .isPortOpen = isPortOpen()});
  }
  const qint64 written = _port->write(QByteArray("W\r", 2));
  if (written < 1) {
    _setStatus({.weight = std::nullopt, .message = _port->errorString(), .isPortOpen = isPortOpen()});
    return false;
  }
  return true;
}

void ScalePort::close() {
  if (_port && _port->isOpen()) {
    disconnect(_listener);
    disconnect(_errors);
    _port->close();
    _port->deleteLater();
    _port = nullptr;
  }
  if (_listener) disconnect(_listener);
  if (_errors) disconnect(_errors);
  _listener = {};
  _errors = {};
  _buffer.clear();
  _unanswered = 0;
}

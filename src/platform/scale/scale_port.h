#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "models/dto/scale/scale_status.h"
#include "platform/scale/scale_reply.h"
#include "platform/serial_line.h"

// The one connection to the weight scale that the whole program shares (so only one exists at
// a time): the serial line at 9600 baud, 7 data bits, even parity, 1 stop bit, its listener
// and the bytes gathered since the last request. Everything runs on the UI thread: writes are
// queued without waiting for the line and the bytes arrive through the event loop, so nothing
// here blocks. Every new status is announced by statusChanged(). The serial port's library is
// loaded when a port is first opened (platform/serial_line.h); without it the port does not
// open and the status says why.
class ScalePort : public QObject {
  Q_OBJECT
 public:
  static inline const QString kNotInitialized = QStringLiteral("Serial port must be initialized");
  // A scale that has answered before but not the last two requests: its last weight is no
  // longer what lies on it.
  static inline const QString kNoReply = QStringLiteral("No reply from the scale");

  static ScalePort& shared();

  // Closes a port still held (the status turns not open), then opens the port of that name
  // for reading and writing with the scale's line settings. The status tells whether it opened.
  void open(const QString& portName);
  // Listens to the held port's bytes; nothing without a port or while a listener runs. A port
  // that did not open is let go, its reason the status's message.
  void startListener();
  bool isListening() const;
  // Empties the gathered bytes and sends the weight request ("W", carriage return). False
  // when no byte went out; without a port the status says so. After two requests without an
  // answer the last weight is dropped (kNoReply), so a silent scale's old reading is never sold.
  bool requestWeight();
  // Closes and forgets an open port (errors of the closing ignored) and ends the listener.
  void close();

  const ScaleStatus& status() const { return _status; }
  bool isPortOpen() const;

 signals:
  void statusChanged();

 private:
  ScalePort() = default;
  void _setStatus(ScaleStatus status);
  void _onBytes();
  void _onFailure(SerialLine::Failure failure, const QString& why);

  std::unique_ptr<SerialLine> _line;
  bool _listening = false;
  ScaleReplyBuffer _buffer;
  ScaleStatus _status;
  int _unanswered = 0;  // requests sent since the last reading
};

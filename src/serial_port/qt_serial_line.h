#pragma once

#include <QPointer>

#include "platform/serial_line.h"

class QSerialPort;

// A serial line on QSerialPort, the serial port module's (see platform/serial_port_module.h).
// Its handlers are called from the port's signals; one of them may delete the line, so the
// port itself goes with deleteLater() and a handler is copied before it is called.
class QtSerialLine : public SerialLine {
 public:
  QtSerialLine();
  ~QtSerialLine() override;
  bool open(const QString& portName, const Settings& settings) override;
  bool isOpen() const override;
  void close() override;
  qint64 write(const QByteArray& bytes) override;
  QByteArray readAll() override;
  QString errorString() const override;
  void setHandlers(Handlers handlers) override;

 private:
  void _onError();

  QPointer<QSerialPort> _port;
  Handlers _handlers;
};

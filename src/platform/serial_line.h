#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// One serial line (the weight scale's) as the program uses it: opened with its line settings,
// bytes written without waiting for the line, bytes and errors announced as they come, all on
// the thread that made it. The Qt SerialPort implementation (with the device manager's library)
// lives in the serial port module (platform/serial_port_module.h), loaded the first time a line
// is made, that is when a port is first opened: no start loads it. Without the module a line
// never opens, and its errorString() names the module and why it is missing.
class SerialLine {
 public:
  enum class Parity { none, even, odd };
  struct Settings {
    qint32 baudRate = 9600;
    int dataBits = 8;  // 5 … 8
    Parity parity = Parity::none;
    int stopBits = 1;  // 1 or 2
  };
  // What went wrong on an open line: a read or write that timed out, the device gone (unplugged),
  // or anything else (a framing or parity error, a refused write …).
  enum class Failure { timeout, gone, other };
  struct Handlers {
    std::function<void()> bytesArrived;
    std::function<void(Failure failure, const QString& why)> failed;
  };

  virtual ~SerialLine() = default;

  // Opens the named port (a device path or a port name) for reading and writing and sets the
  // line up; false, with the reason in errorString(), when the port does not open. Settings the
  // device cannot take (a pseudo-terminal keeps 8 data bits, no parity) leave the port open.
  virtual bool open(const QString& portName, const Settings& settings) = 0;
  virtual bool isOpen() const = 0;
  // Closes the port; the line can be opened again.
  virtual void close() = 0;
  // Queues the bytes for the line; the count taken, or -1 (errorString() says why).
  virtual qint64 write(const QByteArray& bytes) = 0;
  // The bytes received and not read yet.
  virtual QByteArray readAll() = 0;
  // The last error's text.
  virtual QString errorString() const = 0;
  // Called as bytes arrive and as errors occur (an error other than a timeout is cleared before
  // the call). A handler may delete the line.
  virtual void setHandlers(Handlers handlers) = 0;

  // A line of the serial port module, or without it one that never opens and says why.
  static std::unique_ptr<SerialLine> create();
  // Tests replace the lines made; an empty factory restores the module's.
  using Factory = std::function<std::unique_ptr<SerialLine>()>;
  static void setFactory(Factory factory);
};

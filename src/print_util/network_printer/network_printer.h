#pragma once

#include "print_util/escpos/esc_pos_generator.h"
#include "print_util/network_printer/pos_print_result.h"

#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// A short direct connection to a network printer on port 9100, used on the
// user-interface thread for commands that bypass the print queue (the drawer kick).
class NetworkPrinter {
 public:
  explicit NetworkPrinter(const CapabilityProfile& profile = CapabilityProfile::load());
  ~NetworkPrinter();
  NetworkPrinter(const NetworkPrinter&) = delete;
  NetworkPrinter& operator=(const NetworkPrinter&) = delete;

  // Connects within the time-out and sends the initialise command: code 1 or 2.
  QCoro::Task<PosPrintResult> connect(QString host, std::chrono::milliseconds timeout = std::chrono::seconds(5));

  void text(const QString& line, const PosStyles& styles = PosStyles::plain(), int linesAfter = 0,
            bool containsChinese = false, std::optional<int> maxCharsPerLine = {});

  // The drawer kick on pin 2.
  void drawer();

  // Drops the connection after `delay`, without an orderly close. Not awaited.
  void disconnect(std::chrono::milliseconds delay = std::chrono::milliseconds(300));

 private:
  void _write(const QByteArray& bytes);

  EscPosGenerator _generator;
  QPointer<QTcpSocket> _socket;
};

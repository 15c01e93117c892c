/*
 * Closes a receipt with its cut, beep and reset commands and sends it as one print job.
 */
#include "print_util/buffer/receipt_buffer.h"

#include "print_util/network_printer/printer_socket.h"

QByteArray ReceiptBuffer::bytesToSend(int beep) const {
  // Works on a copy, so flushing again does not add the closing commands twice.
  QByteArray out = bytes;
  out += generator.cut();
  out += generator.beep(beep);
  out += generator.reset();
  return out;
}

bool ReceiptBuffer::flushBuffer(const QString& host, int beep, const std::atomic_bool* cancel,
                                int connectTimeoutMs) const {
  const QByteArray data = bytesToSend(beep);
  PrinterSocket::JobOptions options;
  options.connectTimeoutMs = connectTimeoutMs;
  return PrinterSocket::sendJob(host, PrinterSocket::rawPort, data, options, cancel).taken;
}

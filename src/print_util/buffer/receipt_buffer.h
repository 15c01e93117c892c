#pragma once

#include "print_util/escpos/esc_pos_generator.h"

#include <QByteArray>
#include <QString>

#include <atomic>

// The finished ESC/POS bytes of one receipt, with the generator that closes it.
struct ReceiptBuffer {
  EscPosGenerator generator;
  QByteArray bytes;

  // The receipt, a full cut, `beep` beeps (at most 9) and an initialise command.
  QByteArray bytesToSend(int beep) const;

  // Sends the receipt to the printer at `host` (port 9100) and gives true when the
  // printer took it (every byte acknowledged, then its close or no reset), false when
  // writing failed or the printer reset the connection. Blocks: call it on a background worker.
  // A connection that cannot be made within the time-out throws PrinterConnectionError.
  bool flushBuffer(const QString& host, int beep, const std::atomic_bool* cancel = nullptr,
                   int connectTimeoutMs = 5000) const;
};

/*
 * Sends a built receipt over a socket to a fake printer in the same process and checks the bytes
 * that arrive, then the ways a connection can fail. The sends block, so they run on a worker
 * thread while the test's thread serves the fake printer's events.
 */
#include "print_util/buffer/receipt_buffer.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/network_printer/printer_socket.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

// One title and 40 item rows, which gives the 41 lines counted after decoding.
ReceiptBuffer sampleReceipt() {
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(QStringLiteral("Table 12")).setFontSize(14).setFontWeight());
  for (int i = 0; i < 40; ++i) {
    builder.write2(ReceiptLine(QStringLiteral("Item %1").arg(i)),
                   ReceiptLine(QStringLiteral("$%1.00").arg(i)).setAlignment(Alignment::right).setOffset(0.7));
  }
  return builder.build();
}

// Runs a blocking send on a worker while the fake printer's event loop keeps going.
template <typename Fn>
auto offThread(Fn fn) {
  auto future = std::async(std::launch::async, fn);
  // Waiting without processing events would leave the fake printer unable to answer, and the
  // worker would wait for it in turn.
  while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // get() rethrows what the worker threw, so EXPECT_THROW and catch work on the test's thread.
  return future.get();
}

}  // namespace

TEST(ReceiptBufferFlush, SendsTheReceiptToPort9100) {
  FakePrinter printer;
  const ReceiptBuffer receipt = sampleReceipt();
  const bool sent = offThread([&] { return receipt.flushBuffer(printer.address(), 2); });
  EXPECT_TRUE(sent);
  ASSERT_TRUE(printer.waitForClosed(1));
  ASSERT_EQ(printer.connectionCount(), 1);
  // More than one 250-byte chunk, all arriving in order.
  EXPECT_GT(receipt.bytes.size(), 250);
  EXPECT_EQ(printer.connections()[0].bytes, receipt.bytesToSend(2));

  const DecodedReceipt decoded = decodeEscPos(printer.received());
  EXPECT_EQ(decoded.lines().value(0), QStringLiteral("Table 12"));
  EXPECT_EQ(decoded.lines().size(), 41);
  EXPECT_EQ(decoded.count(EscPosEvent::Kind::cut), 1);
  // The 2 passed to flushBuffer comes out as the beep's count.
  EXPECT_EQ(decoded.ofKind(EscPosEvent::Kind::beep).value(0).count, 2);
}

TEST(ReceiptBufferFlush, ConnectionFailuresAreErrors) {
  FakePrinter refusing(FakePrinter::Mode::refuse);
  const ReceiptBuffer receipt = sampleReceipt();
  EXPECT_THROW(offThread([&] { return receipt.flushBuffer(refusing.address(), 0); }), PrinterConnectionError);

  // A printer that never completes the connection is given up after the time-out.
  FakePrinter stalled(FakePrinter::Mode::stall);
  QElapsedTimer clock;
  clock.start();
  try {
    offThread([&] { return receipt.flushBuffer(stalled.address(), 0, nullptr, 600); });
    FAIL() << "connected to a stalled printer";
  } catch (const PrinterConnectionError& error) {
    EXPECT_NE(QString::fromStdString(error.what()).indexOf(QLatin1String("timed out")), -1) << error.what();
  }
  // The lower bound lies a little under the 600 ms time-out to allow for timer inaccuracy; the
  // upper one leaves room for a slow machine.
  EXPECT_GE(clock.elapsed(), 550);
  EXPECT_LT(clock.elapsed(), 3000);

  // A cancel flag ends the wait early.
  std::atomic_bool cancel{false};
  clock.restart();
  // Started directly, not through offThread, because the test has to set the flag while the
  // connection is still pending.
  auto pending = std::async(std::launch::async, [&] {
    PrinterSocket socket;
    socket.connectTo(stalled.address(), PrinterSocket::rawPort, 5000, &cancel);
  });
  // Gives the worker time to begin waiting, so that the flag interrupts a wait already under way.
  QThread::msleep(100);
  cancel = true;
  EXPECT_THROW(pending.get(), PrinterConnectionError);
  // Far below the 5000 ms time-out, so the flag must have ended the wait.
  EXPECT_LT(clock.elapsed(), 1000);
}

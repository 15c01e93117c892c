#include "ui/shared_widgets/dialogs/print_queue_dialog.h"

#include <QTemporaryDir>

#include "print_util/builder/esc_receipt_builder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"

namespace {

ReceiptBuffer ticket(const QString& title) {
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(title));
  builder.write1(ReceiptLine(QStringLiteral("1 x Dumplings")));
  return builder.build();
}

PrinterPoolOptions quick(const QString& folder) {
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  options.connectTimeoutMs = 300;
  options.closeWaitMs = 300;
  options.folder = folder;
  return options;
}

QString textIn(QWidget* root, const QString& name) {
  auto* label = root->findChild<QLabel*>(name);
  return label ? label->text() : QString();
}

// A printer that refuses every ticket: the queue shows what waits there, why it did not print,
// and a person takes a ticket out (asked first; a second tap while asked does nothing); once the
// printer is back the rest prints and the list empties by itself.
TEST(PrintQueueDialog, ShowsWhatWaitsWhereAndAPersonTakesATicketOut) {
  QTemporaryDir folder;
  PrinterPool pool(quick(folder.path()));
  FakePrinter kitchen(FakePrinter::Mode::refuse);
  const QString first = pool.addPrintJob(kitchen.address(), ticket("Table 4"), 0);
  const QString second = pool.addPrintJob(kitchen.address(), ticket("Table 9"), 0);
  ASSERT_FALSE(first.isEmpty());
  pool.doPrintJobs();
  ASSERT_TRUE(waitFor([&] { return pool.hasFailedJob(kitchen.address()); }, 5000));

  DialogFrame f;
  auto* dialog = f.open(new PrintQueueDialog(pool));
  EXPECT_EQ(dialog->shownJobIds(), (QStringList{first, second}));
  EXPECT_FALSE(dialog->findChild<QLabel*>("PrintQueueDialogEmpty")->isVisible());
  EXPECT_TRUE(textIn(dialog, "PrintQueuePrinter_" + kitchen.address()).contains("not printing"));
  EXPECT_TRUE(textIn(dialog, "PrintQueueJobText_" + first).contains("tried once")) << textIn(dialog, "PrintQueueJobText_" + first).toStdString();
  screenshot(dialog, "print_queue_dialog");

  // Asked first; a second tap while the question is open asks nothing more, and "No" keeps it.
  f.press("PrintQueueRemove_" + first);
  ASSERT_TRUE(waitFor([&] { return f.nav->top() && qobject_cast<ConfirmAlert*>(f.nav->top()->widget()); }));
  Route* asked = f.nav->top();
  f.press("PrintQueueRemove_" + second);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.nav->top(), asked);
  tap(asked->widget(), "ConfirmAlertNo");
  ASSERT_TRUE(waitFor([&] { return f.nav->top() && !qobject_cast<ConfirmAlert*>(f.nav->top()->widget()); }));
  EXPECT_EQ(pool.pendingJobIds(kitchen.address()).size(), 2);
  QTest::qWait(100);  // the declined run ends on the next turns of the event loop

  f.press("PrintQueueRemove_" + first);
  ASSERT_TRUE(waitFor([&] { return f.nav->top() && qobject_cast<ConfirmAlert*>(f.nav->top()->widget()); }));
  tap(f.nav->top()->widget(), "ConfirmAlertYes");
  ASSERT_TRUE(waitFor([&] { return dialog->shownJobIds() == QStringList{second}; }));
  EXPECT_EQ(pool.pendingJobIds(kitchen.address()), QStringList{second});

  kitchen.setMode(FakePrinter::Mode::accept);
  pool.doPrintJobs();
  ASSERT_TRUE(waitFor([&] { return dialog->shownJobIds().isEmpty(); }, 8000));
  EXPECT_TRUE(dialog->findChild<QLabel*>("PrintQueueDialogEmpty")->isVisible());
  EXPECT_EQ(kitchen.ticketCount(), 1) << "the removed ticket never printed";
  f.press("PrintQueueDialogClose");
  EXPECT_TRUE(f.closed());
}

}  // namespace

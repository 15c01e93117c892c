/*
 * Tests the weighing dialog at two levels: the static rules that turn a scale status into a line,
 * a flag, a number and a box text, and the whole path over a pseudo-terminal that plays the scale.
 * In the second, the port name is stored in the settings before the dialog opens, the shared
 * ScalePort sends requests, the test answers with raw bytes, and the parsed status reaches the
 * labels and the Confirm button. Replies arrive through the event loop, so the tests wait for a
 * text or a port state before they compare.
 */
#include "ui/shared_widgets/dialogs/read_scale_dialog.h"

#include "local_storage/local_storage.h"
#include "platform/scale/scale_port.h"
#include "support/scale_pty.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "utils/temp_store_test_base.h"

using landscape::ReadScaleDialog;

namespace {

class ReadScaleDialogTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
  }
  // Has to run before the dialog is opened. It saves a fresh settings object, so every other
  // terminal setting is at its default. A failed ASSERT here leaves this helper, not the test that
  // called it.
  void useScalePort(const QString& name) {
    PosTerminalSetting setting;
    setting.deviceSetting.weightScale = name;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  QString statusLine(QWidget* dialog) { return textOf(dialog, "ReadScaleStatus"); }
  // Recognises red by the exact colour text in the style sheet, so a change to the colour or to
  // its notation has to be made here too.
  bool isRed(QWidget* dialog) {
    return byName<QLabel>(dialog, "ReadScaleStatus")->styleSheet().contains("rgba(244, 67, 54, 255)");
  }
};

// The first rule that applies gives the line: a closed port, a non-empty message, a missing or
// empty weight, a unit other than the item's, and last the total. Only the total counts as ok.
// Units are compared whole and without regard to case, so "LB" matches "lb" but "g" does not match
// "kg".
TEST(ReadScaleDialogStatus, StatusLineRulesInOrder) {
  const struct {
    const char* name;
    ScaleStatus status;
    const char* unitType;
    const char* line;
    bool ok;
    // Comes from the weight text alone, whatever the status: with the port closed "1.25LB" still
    // reads 1.25. A caller therefore has to ask isStatusOk before it uses the number.
    double number;
    // The number with at least one decimal, a blank, and the unit as the scale wrote it. Without a
    // weight the blank stays, which gives "0.0 ".
    const char* box;
  } rows[] = {
      {"port not open", {.weight = QString("1.25LB"), .message = std::nullopt, .isPortOpen = false}, "lb",
       "Not Connected", false, 1.25, "1.25 LB"},
      {"the scale's message", {.weight = QString("1.25LB"), .message = QString("In Motion"), .isPortOpen = true}, "lb",
       "In Motion", false, 1.25, "1.25 LB"},
      {"an empty message is none", {.weight = QString("1.25LB"), .message = QString(""), .isPortOpen = true}, "lb",
       "Total: $5.00", true, 1.25, "1.25 LB"},
      {"no weight", {.weight = std::nullopt, .message = std::nullopt, .isPortOpen = true}, "lb", "Error", false, 0,
       "0.0 "},
      {"empty weight", {.weight = QString(""), .message = std::nullopt, .isPortOpen = true}, "lb", "Error", false, 0,
       "0.0 "},
      {"another unit", {.weight = QString("0.50kg"), .message = std::nullopt, .isPortOpen = true}, "lb",
       "Check Units!", false, 0.5, "0.5 kg"},
      {"a unit stored in capitals matches", {.weight = QString("1.25LB"), .message = std::nullopt, .isPortOpen = true},
       "LB", "Total: $5.00", true, 1.25, "1.25 LB"},
      {"a unit stored in capitals still tells another unit", {.weight = QString("0.50kg"), .message = std::nullopt, .isPortOpen = true},
       "LB", "Check Units!", false, 0.5, "0.5 kg"},
      {"a unit that is part of the reading's unit", {.weight = QString("0.50kg"), .message = std::nullopt, .isPortOpen = true},
       "g", "Check Units!", false, 0.5, "0.5 kg"},
      {"grams read in grams", {.weight = QString("250.0 g"), .message = std::nullopt, .isPortOpen = true}, "g",
       "Total: $1,000.00", true, 250, "250.0 g"},
      {"an item without a unit takes no reading", {.weight = QString("1.25LB"), .message = std::nullopt, .isPortOpen = true},
       "", "Check Units!", false, 1.25, "1.25 LB"},
      {"a whole number keeps one decimal", {.weight = QString("2LB"), .message = std::nullopt, .isPortOpen = true}, "lb",
       "Total: $8.00", true, 2, "2.0 LB"},
      {"no readable number counts 0", {.weight = QString("1.2.5lb"), .message = std::nullopt, .isPortOpen = true},
       "lb", "Total: $0.00", true, 0, "0.0 lb"},
      {"blanks and signs are dropped", {.weight = QString(" -0.75 lb"), .message = std::nullopt, .isPortOpen = true},
       "lb", "Total: $3.00", true, 0.75, "0.75 lb"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The 4 is the price of one unit: 1.25 * 4 gives $5.00 and 250 * 4 gives $1,000.00.
    EXPECT_EQ(ReadScaleDialog::getStatusString(row.status, row.unitType, 4), row.line);
    EXPECT_EQ(ReadScaleDialog::isStatusOk(row.status, row.unitType), row.ok);
    EXPECT_DOUBLE_EQ(ReadScaleDialog::weightNumber(row.status.weight), row.number);
    EXPECT_EQ(ReadScaleDialog::weightText(row.status.weight), row.box);
  }
}

TEST_F(ReadScaleDialogTest, ReadsTheScaleOnAPseudoTerminalAndConfirmsOnlyASellableReading) {
  ScalePty scale;
  ASSERT_TRUE(scale.ok());
  useScalePort(scale.path);
  DialogFrame f;
  auto* dialog = f.open(new ReadScaleDialog({.title = "Scale Item", .price = 4, .unitType = "lb"}));
  EXPECT_EQ(textOf(dialog, "ReadScaleUnitPrice"), "@ $4.00 /lb");

  // The line runs at the scale's speed with one stop bit (a pseudo-terminal always keeps 8 data
  // bits without parity, so those two cannot be seen here).
  ASSERT_TRUE(waitFor([&] { return ScalePort::shared().isListening(); }));
  termios line{};
  ASSERT_EQ(scale.lineSettings(&line), 0);
  EXPECT_EQ(::cfgetispeed(&line), speed_t(B9600));
  EXPECT_EQ(::cfgetospeed(&line), speed_t(B9600));
  EXPECT_FALSE(line.c_cflag & CSTOPB);

  // A request goes out every 500 ms, answered or not.
  QElapsedTimer clock;
  // The clock starts before the old requests are dropped, so it covers the whole wait. Three
  // requests span two gaps of 500 ms, about 1000 ms, and the bound of 900 leaves room for timer
  // drift.
  clock.start();
  scale.forget();
  ASSERT_TRUE(waitFor([&] { return scale.received().count("W\r") >= 3; }, 3000));
  EXPECT_GE(clock.elapsed(), 900);
  // A request is two bytes, so twice the count equals the size only when nothing else was sent.
  EXPECT_EQ(scale.received().count("W\r") * 2, scale.received().size()) << "only requests";

  const struct {
    const char* name;
    // The pieces of one reply: weight and unit up to a carriage return, a two-character status up
    // to the next, then \x03. The last row is cut inside the number, the unit and the status, so
    // the reader has to gather pieces until the reply is complete.
    QList<QByteArray> chunks;
    const char* line;
    bool sellable;
    const char* box;
  } rows[] = {
      {"in motion", {"\n1.25LB\r10\r\x03"}, "In Motion", false, "1.25 LB"},
      {"under capacity", {"\n0.00LB\r01\r\x03"}, "Under Capacity", false, "0.0 LB"},
      {"over capacity", {"\n31.00LB\r02\r\x03"}, "Over Capacity", false, "31.0 LB"},
      {"another unit: 0.50 kg is not 0.50 lb", {"\n0.50kg\r00\r\x03"}, "Check Units!", false, "0.5 kg"},
      {"no carriage return", {"1.25LB\x03"}, "Failed to parse weight", false, "0.0 "},
      {"an empty weight text", {"\r00\r\x03"}, "Error", false, "0.0 "},
      {"steady, in chunks", {"\n1.", "25L", "B\r0", "0\r", "\x03"}, "Total: $5.00", true, "1.25 LB"},
  };
  // The order matters: the one sellable row is last, so its 1.25 is what the Confirm after the
  // loop gives.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(scale.answerNextRequest(row.chunks));
    ASSERT_TRUE(waitFor([&] { return statusLine(dialog) == row.line; }, 2000)) << statusLine(dialog).toStdString();
    EXPECT_EQ(isRed(dialog), !row.sellable);
    EXPECT_EQ(textOf(dialog, "ReadScaleWeight"), row.box);
    EXPECT_EQ(byName<QPushButton>(dialog, "ReadScaleConfirm")->isEnabled(), row.sellable);
    if (!row.sellable) {
      f.press("ReadScaleConfirm");
      QCoreApplication::processEvents();
      EXPECT_TRUE(f.isOpen()) << "an unsellable reading is never confirmed";
    }
  }
  screenshot(dialog, "read_scale_dialog");
  f.press("ReadScaleConfirm");
  ASSERT_TRUE(f.closed());
  EXPECT_DOUBLE_EQ(f.result->toDouble(), 1.25);
  // Closing releases the line: no request goes out any more.
  ASSERT_TRUE(waitFor([&] {
    // Sent explicitly, because plain event processing in a test body need not carry out deferred
    // deletes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the navigator lets it go later
    return f.dialog.isNull();
  }));
  EXPECT_FALSE(ScalePort::shared().isPortOpen());
  scale.forget();
  // The condition is never true, so this only runs the event loop for 700 ms, longer than one
  // request interval; a timer still alive would show up in the received bytes.
  waitFor([] { return false; }, 700);
  EXPECT_TRUE(scale.received().isEmpty());
}

// A good reading is shown first so that there is something to lose. Two unanswered requests take
// about a second, well inside the 3000 ms limit; then the box falls back to "0.0 " and Confirm is
// disabled. The next reply restores both: 2.00 * 4 gives $8.00.
TEST_F(ReadScaleDialogTest, ASilentScaleLeavesNoOldReadingToConfirm) {
  ScalePty scale;
  ASSERT_TRUE(scale.ok());
  useScalePort(scale.path);
  DialogFrame f;
  auto* dialog = f.open(new ReadScaleDialog({.title = "Scale Item", .price = 4, .unitType = "lb"}));
  ASSERT_TRUE(scale.answerNextRequest({"\n1.25LB\r00\r\x03"}));
  ASSERT_TRUE(waitFor([&] { return statusLine(dialog) == "Total: $5.00"; }));
  // The scale stops answering, its port still open: the weight goes after two unanswered polls.
  ASSERT_TRUE(waitFor([&] { return statusLine(dialog) == ScalePort::kNoReply; }, 3000)) << statusLine(dialog).toStdString();
  EXPECT_EQ(textOf(dialog, "ReadScaleWeight"), "0.0 ");
  EXPECT_FALSE(byName<QPushButton>(dialog, "ReadScaleConfirm")->isEnabled());
  f.press("ReadScaleConfirm");
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.isOpen());
  // An answer again gives a reading again.
  ASSERT_TRUE(scale.answerNextRequest({"\n2.00LB\r00\r\x03"}));
  ASSERT_TRUE(waitFor([&] { return statusLine(dialog) == "Total: $8.00"; })) << statusLine(dialog).toStdString();
}

TEST_F(ReadScaleDialogTest, AScaleThatGoesAwayReadsNotConnected) {
  // Held by pointer so that the test can destroy the scale's end while the dialog is still open.
  auto scale = std::make_unique<ScalePty>();
  ASSERT_TRUE(scale->ok());
  useScalePort(scale->path);
  DialogFrame f;
  auto* dialog = f.open(new ReadScaleDialog({.title = "Scale Item", .price = 4, .unitType = "lb"}));
  // This reply has no leading line feed and reads the same as those that do.
  ASSERT_TRUE(scale->answerNextRequest({"1.25LB\r00\r\x03"}));
  ASSERT_TRUE(waitFor([&] { return statusLine(dialog) == "Total: $5.00"; }));
  scale.reset();  // the cable is pulled
  ASSERT_TRUE(waitFor([&] { return statusLine(dialog) == "Not Connected"; }, 3000)) << statusLine(dialog).toStdString();
  EXPECT_EQ(textOf(dialog, "ReadScaleWeight"), "0.0 ");
  EXPECT_FALSE(byName<QPushButton>(dialog, "ReadScaleConfirm")->isEnabled());
  f.press("ReadScaleCancel");
  ASSERT_TRUE(f.closed());
  // Cancel gives an invalid variant and not 0, so an opener can tell it from a weight.
  EXPECT_FALSE(f.result->isValid());
}

TEST_F(ReadScaleDialogTest, NoPortOrAnAbsentPortIsNotConnectedAndCancelGivesNothing) {
  // No name at all, a full path and a bare device name: all three have to end in the same state.
  for (const char* port : {"", "/dev/no-such-scale-port", "ttyNOSCALE9"}) {
    SCOPED_TRACE(port);
    useScalePort(port);
    DialogFrame f;
    auto* dialog = f.open(new ReadScaleDialog({.title = "Scale Item", .price = 5.99, .unitType = "lb"}));
    waitFor([] { return false; }, 600);  // the port was tried and a request tick went by
    EXPECT_EQ(statusLine(dialog), "Not Connected");
    EXPECT_TRUE(isRed(dialog));
    EXPECT_EQ(textOf(dialog, "ReadScaleWeight"), "0.0 ");
    EXPECT_EQ(textOf(dialog, "ReadScaleUnitPrice"), "@ $5.99 /lb");
    f.press("ReadScaleConfirm");
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isOpen());
    f.press("ReadScaleCancel");
    ASSERT_TRUE(f.closed());
    EXPECT_FALSE(f.result->isValid());
  }
}

// A terminal whose serial port module is missing: the scale reads not connected, the status
// keeps why, the scale hears nothing and the dialog still closes.
TEST_F(ReadScaleDialogTest, WithoutTheSerialPortModuleTheScaleIsNotConnectedAndTheStatusSaysWhy) {
  qputenv("POS_SERIAL_PORT_MODULE", "/nonexistent/libpos_serial_port.so");
  // A working pseudo-terminal is set up all the same, so the absent module is the only cause left
  // for the failure.
  ScalePty scale;
  ASSERT_TRUE(scale.ok());
  useScalePort(scale.path);
  DialogFrame f;
  auto* dialog = f.open(new ReadScaleDialog({.title = "Scale Item", .price = 4, .unitType = "lb"}));
  ASSERT_TRUE(waitFor([] { return ScalePort::shared().status().message.has_value(); }));
  EXPECT_EQ(ScalePort::shared().status().message,
            QStringLiteral("the serial port cannot be opened: no pos_serial_port module found"));
  waitFor([] { return false; }, 600);  // a request tick went by
  // The port's status carries a message here, but the closed port comes first in the rules, so the
  // reason stays in the status and off the screen.
  EXPECT_EQ(statusLine(dialog), "Not Connected");
  EXPECT_TRUE(isRed(dialog));
  EXPECT_FALSE(byName<QPushButton>(dialog, "ReadScaleConfirm")->isEnabled());
  EXPECT_TRUE(scale.received().isEmpty());
  f.press("ReadScaleCancel");
  ASSERT_TRUE(f.closed());
  EXPECT_FALSE(f.result->isValid());
}

}  // namespace

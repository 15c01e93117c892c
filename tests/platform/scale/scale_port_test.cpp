// The scale's port over the serial line: the serial port module loads when a port is first
// opened, its absence is told in the status, and the line's failures are weighed. Each test runs
// in a process of its own (CTest), so the module's one load per process is the test's.
#include "platform/scale/scale_port.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/serial_line.h"
#include "support/mapped_libraries.h"
#include "support/scale_pty.h"
#include "support/wait_for.h"

namespace {

constexpr const char* kSerialPortLibrary = "libQt6SerialPort";

// Closes the shared port and restores the module's lines whatever the test did.
class ScalePortTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ScalePort::shared().close();
    SerialLine::setFactory({});
  }
};

TEST_F(ScalePortTest, TheSerialPortLoadsWhenAPortIsFirstOpenedAndTheLineWorks) {
  ASSERT_FALSE(isLibraryMapped(kSerialPortLibrary)) << "the program's libraries link Qt SerialPort";
  ASSERT_FALSE(isLibraryMapped("libudev"));
  ScalePty scale;
  ASSERT_TRUE(scale.ok());
  ScalePort& port = ScalePort::shared();
  EXPECT_FALSE(port.requestWeight());
  EXPECT_EQ(port.status().message, ScalePort::kNotInitialized);
  EXPECT_FALSE(isLibraryMapped(kSerialPortLibrary)) << "a request without a port needs no serial port";

  port.open(scale.path);
  EXPECT_TRUE(isLibraryMapped(kSerialPortLibrary));
  ASSERT_TRUE(port.isPortOpen());
  port.startListener();
  ASSERT_TRUE(port.isListening());
  termios line{};
  ASSERT_EQ(scale.lineSettings(&line), 0);
  EXPECT_EQ(::cfgetospeed(&line), speed_t(B9600));

  ASSERT_TRUE(port.requestWeight());
  ASSERT_TRUE(scale.answerNextRequest({"\n2.50L", "B\r00\r\x03"}));
  ASSERT_TRUE(waitFor([&] { return port.status().weight == QStringLiteral("2.50LB"); }))
      << port.status().weight.value_or(QStringLiteral("(none)")).toStdString();
  EXPECT_TRUE(port.status().isPortOpen);
  EXPECT_EQ(port.status().message, std::nullopt);
}

// A program whose serial port module is missing opens no port, and its status says why; the
// scale hears nothing and nothing else fails.
TEST_F(ScalePortTest, WithoutTheModuleThePortDoesNotOpenAndTheStatusSaysWhy) {
  qputenv("POS_SERIAL_PORT_MODULE", "/nonexistent/libpos_serial_port.so");
  ScalePty scale;
  ASSERT_TRUE(scale.ok());
  ScalePort& port = ScalePort::shared();
  port.open(scale.path);
  EXPECT_FALSE(port.isPortOpen());
  EXPECT_FALSE(port.status().isPortOpen);
  port.startListener();
  EXPECT_FALSE(port.isListening());
  EXPECT_FALSE(port.status().isPortOpen);
  EXPECT_EQ(port.status().message,
            QStringLiteral("the serial port cannot be opened: no pos_serial_port module found"));
  EXPECT_EQ(port.status().weight, std::nullopt);
  EXPECT_FALSE(port.requestWeight());
  EXPECT_EQ(port.status().message, ScalePort::kNotInitialized);
  waitFor([] { return false; }, 100);
  EXPECT_TRUE(scale.received().isEmpty());
  // Opening again (the dialog opened once more) tells the same.
  port.open(scale.path);
  port.startListener();
  EXPECT_TRUE(port.status().message->contains(QLatin1String("no pos_serial_port module found")));
  EXPECT_FALSE(isLibraryMapped(kSerialPortLibrary));
}

// A line the test drives: what the port asked of it, and its handlers to call.
struct FakeLineState {
  SerialLine::Settings settings;
  QString portName;
  bool opens = true;
  bool isOpen = false;
  bool deleted = false;
  QByteArray written;
  QByteArray incoming;
  SerialLine::Handlers handlers;
};

class FakeSerialLine : public SerialLine {
 public:
  explicit FakeSerialLine(std::shared_ptr<FakeLineState> state) : _state(std::move(state)) {}
  ~FakeSerialLine() override { _state->deleted = true; }
  bool open(const QString& portName, const Settings& settings) override {
    _state->portName = portName;
    _state->settings = settings;
    _state->isOpen = _state->opens;
    return _state->opens;
  }
  bool isOpen() const override { return _state->isOpen; }
  void close() override { _state->isOpen = false; }
  qint64 write(const QByteArray& bytes) override {
    _state->written += bytes;
    return bytes.size();
  }
  QByteArray readAll() override { return std::exchange(_state->incoming, {}); }
  QString errorString() const override { return QStringLiteral("Permission denied"); }
  void setHandlers(Handlers handlers) override { _state->handlers = std::move(handlers); }

 private:
  std::shared_ptr<FakeLineState> _state;
};

TEST_F(ScalePortTest, TheLineIsOpenedAtTheScalesSettings) {
  auto state = std::make_shared<FakeLineState>();
  SerialLine::setFactory([state] { return std::make_unique<FakeSerialLine>(state); });
  ScalePort::shared().open(QStringLiteral("/dev/ttyS3"));
  EXPECT_EQ(state->portName, QStringLiteral("/dev/ttyS3"));
  // 7E1 at 9600 baud (a pseudo-terminal cannot show the data bits and the parity).
  EXPECT_EQ(state->settings.baudRate, 9600);
  EXPECT_EQ(state->settings.dataBits, 7);
  EXPECT_EQ(state->settings.parity, SerialLine::Parity::even);
  EXPECT_EQ(state->settings.stopBits, 1);
}

// What a failure of an open line does to the reading: a timeout is none, another error is shown
// while the line stays, the device gone ends the connection.
TEST_F(ScalePortTest, FailuresOfTheLineByKind) {
  const struct {
    const char* name;
    SerialLine::Failure failure;
    bool keepsReading;
    bool staysOpen;
  } rows[] = {
      {"a timeout", SerialLine::Failure::timeout, true, true},
      {"a framing error", SerialLine::Failure::other, false, true},
      {"the device gone", SerialLine::Failure::gone, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto state = std::make_shared<FakeLineState>();
    SerialLine::setFactory([state] { return std::make_unique<FakeSerialLine>(state); });
    ScalePort& port = ScalePort::shared();
    port.open(QStringLiteral("/dev/ttyS3"));
    port.startListener();
    ASSERT_TRUE(port.isListening());
    ASSERT_TRUE(port.requestWeight());
    EXPECT_EQ(state->written, QByteArray("W\r"));
    state->incoming = "\n1.25LB\r00\r\x03";
    state->handlers.bytesArrived();
    ASSERT_EQ(port.status().weight, QStringLiteral("1.25LB"));

    const SerialLine::Handlers handlers = state->handlers;  // the port may let its line go in the call
    handlers.failed(row.failure, QStringLiteral("Framing error"));
    EXPECT_EQ(port.status().weight.has_value(), row.keepsReading);
    EXPECT_EQ(port.status().message, row.keepsReading ? std::nullopt : std::optional(QStringLiteral("Framing error")));
    EXPECT_EQ(port.status().isPortOpen, row.staysOpen);
    EXPECT_EQ(port.isPortOpen(), row.staysOpen);
    EXPECT_EQ(port.isListening(), row.staysOpen);
    EXPECT_EQ(state->deleted, !row.staysOpen) << "a line that went away is let go";
    port.close();
    EXPECT_TRUE(state->deleted);
    EXPECT_FALSE(port.isListening());
  }
}

}  // namespace

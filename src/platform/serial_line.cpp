/*
 * Chooses what kind of line create() hands out: the factory's if one is set, otherwise the serial
 * port module's, otherwise an UnavailableSerialLine that carries the reason. Because a missing
 * module still yields a line, callers meet that failure where they meet any other, in open() and
 * errorString().
 */
#include "platform/serial_line.h"

#include "utils/program_module.h"
#include "platform/serial_port_module.h"
#include "utils/log_categories.h"

namespace {

SerialLine::Factory& _serialLineFactory() {
  // A local static exists from the first call on, so setFactory() works even during the start-up
  // of other statics.
  static SerialLine::Factory factory;
  return factory;
}

// Loads the module once per process; a null entry (logged once) when it is not there.
const ProgramModule::Loaded<SerialPortModuleCreate>& _serialPortModule() {
  // A failed load is kept too: later lines report the same problem without another attempt.
  static const ProgramModule::Loaded<SerialPortModuleCreate> module = [] {
    auto loaded =
        ProgramModule::load<SerialPortModuleCreate>(kSerialPortModuleName, "POS_SERIAL_PORT_MODULE", kSerialPortModuleEntry);
    if (!loaded.entry) qCWarning(lcPlatform).noquote() << "serial lines:" << loaded.problem << "- no serial port opens";
    return loaded;
  }();
  return module;
}

// The line of a program without its serial port module: it never opens, and says why.
class UnavailableSerialLine : public SerialLine {
 public:
  explicit UnavailableSerialLine(QString why) : _why(std::move(why)) {}
  bool open(const QString&, const Settings&) override { return false; }
  bool isOpen() const override { return false; }
  void close() override {}
  qint64 write(const QByteArray&) override { return -1; }
  QByteArray readAll() override { return {}; }
  QString errorString() const override { return _why; }
  void setHandlers(Handlers) override {}

 private:
  QString _why;
};

}  // namespace

std::unique_ptr<SerialLine> SerialLine::create() {
  if (_serialLineFactory()) return _serialLineFactory()();
  const auto& module = _serialPortModule();
  if (module.entry) {
    // The module hands over a raw pointer; the unique_ptr owns it from here on.
    if (SerialLine* line = module.entry()) return std::unique_ptr<SerialLine>(line);
  }
  const QString problem =
      module.entry ? QStringLiteral("the %1 module made no line").arg(QLatin1String(kSerialPortModuleName)) : module.problem;
  return std::make_unique<UnavailableSerialLine>(QStringLiteral("the serial port cannot be opened: ") + problem);
}

void SerialLine::setFactory(Factory factory) { _serialLineFactory() = std::move(factory); }

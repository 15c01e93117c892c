#pragma once

// A terminal started as a person starts one on the local store server, for the road tests of
// every front end: the store server (tools/store_server) on a loopback address of its own with a
// data folder and an event key of its own, fake printers on the store's mapped printer addresses
// (127.0.0.21 to 127.0.0.24, port 9100), the fake card terminal (tools/fake_card_terminal) as a
// process of its own, the new terminal's preferences written by scripts/store_terminal_prefs.py
// (what scripts/store-terminal writes, and nothing else), then the program's own start-up as its
// main does: the preferences, every seam, the front end chosen at start, the main window.
//
// Nothing else is set up by hand: no provider, no signed-in staff member, no preference. What the
// person does next (a passcode, a settings page, an order) the test does by clicks.
//
// The program's start-up installs its seams once per process, as the program does: one road per
// test process (ctest runs each test in a process of its own). A second road in one process fails
// at once with that reason.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "local_storage/local_storage.h"
#include "providers/order_provider/taking_order.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "support/source_dir.h"
#include "support/wait_for.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/app/app_startup.h"
#include "ui/app/main_window.h"
#include "ui/app/pos_terminal_path.h"
#include "ui/runtime/navigator.h"
#include "ui/shared_pages/front_end_root.h"
#include "utils/flavor_utils.h"
#include "utils/sp_utils.h"

namespace store_road {

// The fake card terminal (tools/fake_card_terminal) run as a person runs it: HTTPS on port 10009
// of the first free 127.0.0.110 … 127.0.0.119 (or of .110 … .119 further on), approving every sale for the amount and tip asked.
// Each sale it answers is one line of its output, read back here.
class CardTerminal {
 public:
  struct Sale {
    bool approved = false;
    qint64 amountCents = 0;
    qint64 tipCents = 0;
    QString reference;
  };

  explicit CardTerminal(const QString& dir) {
    _process.setProgram(fakeCardTerminalPath());
    _process.setArguments({QStringLiteral("--dir"), dir});
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.start();
    if (!_process.waitForStarted(10000)) {
      _error = QStringLiteral("the fake card terminal did not start: ") + _process.errorString();
      return;
    }
    waitFor([&] {
      _readLines();
      return !_host.isEmpty() || _process.state() != QProcess::Running;
    }, 15000);
    if (_host.isEmpty()) _error = QStringLiteral("the fake card terminal named no address: ") + _output.join(u'|');
  }
  ~CardTerminal() {
    if (_process.state() != QProcess::NotRunning) {
      _process.terminate();
      if (!_process.waitForFinished(3000)) _process.kill();
      _process.waitForFinished(3000);
    }
  }
  CardTerminal(const CardTerminal&) = delete;
  CardTerminal& operator=(const CardTerminal&) = delete;

  // Where it listens (127.0.0.N); empty when it did not start (error() says why).
  QString host() const { return _host; }
  QString error() const { return _error; }
  // The sales it answered so far, in order.
  QList<Sale> sales() {
    _readLines();
    return _sales;
  }
  bool waitForSales(int count, int timeoutMs = 15000) {
    return waitFor([&] { return sales().size() >= count; }, timeoutMs);
  }
  QStringList output() {
    _readLines();
    return _output;
  }

 private:
  void _readLines() {
    _pending += _process.readAllStandardOutput();
    qsizetype end;
    while ((end = _pending.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(_pending.left(end)).trimmed();
      _pending.remove(0, end + 1);
      _output.append(line);
      static const QRegularExpression at(QStringLiteral("^PAX terminal at (\\S+) port (\\d+)"));
      static const QRegularExpression approved(QStringLiteral("^approved (\\d+) cents with a tip of (\\d+), reference (\\S*)"));
      static const QRegularExpression declined(QStringLiteral("^declined (\\d+) cents, reference (\\S*)"));
      if (const auto m = at.match(line); m.hasMatch()) _host = m.captured(1);
      else if (const auto m = approved.match(line); m.hasMatch())
        _sales.append({true, m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3)});
      else if (const auto m = declined.match(line); m.hasMatch())
        _sales.append({false, m.captured(1).toLongLong(), 0, m.captured(2)});
    }
  }

  QProcess _process;
  QByteArray _pending;
  QStringList _output;
  QList<Sale> _sales;
  QString _host;
  QString _error;
};

// The store's printers as the demo store maps them ("printerAddresses" of the store file).
struct StorePrinters {
  static constexpr const char* kReceipt = "127.0.0.21";
  static constexpr const char* kKitchen = "127.0.0.22";
  static constexpr const char* kBar = "127.0.0.23";
  static constexpr const char* kPacker = "127.0.0.24";
  // Another program on the machine (a second test run, scripts/fake-printer) holding an address
  // is waited for.
  FakePrinter receipt{QString::fromLatin1(kReceipt)};
  FakePrinter kitchen{QString::fromLatin1(kKitchen)};
  FakePrinter bar{QString::fromLatin1(kBar)};
  FakePrinter packer{QString::fromLatin1(kPacker)};
};

// The text lines every ticket that came out at a printer printed, one list per ticket.
inline QList<QStringList> ticketsAt(const FakePrinter& printer) {
  QList<QStringList> out;
  for (const FakePrinter::Connection& c : printer.connections())
    if (!c.bytes.isEmpty()) out.append(decodeEscPos(c.bytes).lines());
  return out;
}
inline QString textAt(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join(u'\n'); }
// The same with every line trimmed and run together (of the tickets from `firstTicket` on), so that a name the ticket wrapped over two
// lines ("Hot & Sour Soup (Smal" / "l)") is found whole.
inline QString flatTextFrom(const FakePrinter& printer, int firstTicket) {
  QString out;
  const QList<QStringList> tickets = ticketsAt(printer);
  for (qsizetype t = firstTicket; t < tickets.size(); ++t)
    for (const QString& line : tickets[t]) out += line.trimmed();
  return out;
}
inline QString flatTextAt(const FakePrinter& printer) { return flatTextFrom(printer, 0); }
// The first ticket at the printer whose text (run together) holds `text`, waited for; empty when
// none came. The store's printer addresses are fixed, so another program on the machine may print
// there too: a ticket is known by what it says.
inline QString ticketWith(const FakePrinter& printer, const QString& text, int timeoutMs = 15000) {
  QString found;
  waitFor([&] {
    for (const QStringList& ticket : ticketsAt(printer)) {
      QString flat;
      for (const QString& line : ticket) flat += line.trimmed();
      if (flat.contains(text)) {
        found = flat;
        return true;
      }
    }
    return false;
  }, timeoutMs);
  return found;
}

// The whole rig of one road and the program started in it. Its parts start in the constructor
// (check ready()); the program starts with start().
class StoreRoad {
 public:
  // `mode` as scripts/store-terminal takes it ("pos", "handpos", "kiosk", "tablet_order", "branded"),
  // `device` the terminal's device id.
  StoreRoad(QString mode, QString device) : _mode(std::move(mode)), _device(std::move(device)) {
    if (++_roadsInProcess() > 1) {
      _error = QStringLiteral("a second road in one process: the program's seams are installed once per process; "
                              "run each road test in a process of its own (ctest does)");
      return;
    }
    if (!_serverData.isValid() || !_terminalData.isValid() || !_cardData.isValid()) {
      _error = QStringLiteral("no temporary folders");
      return;
    }
    try {
      // No key given: the server makes one in its data folder, as scripts/store-server does.
      local = std::make_unique<store_server_test::LocalServer>(_serverData.path(), QByteArray());
    } catch (const std::exception& e) {
      _error = QString::fromUtf8(e.what());
      return;
    }
    printers = std::make_unique<StorePrinters>();
    card = std::make_unique<CardTerminal>(_cardData.filePath(QStringLiteral("card-terminal")));
    if (card->host().isEmpty()) {
      _error = card->error();
      return;
    }
    // The new terminal's preferences, as scripts/store-terminal writes them.
    QProcess prefs;
    prefs.start(QStringLiteral("python3"),
                {sourcePath(QStringLiteral("/scripts/store_terminal_prefs.py")), _terminalData.path(), _mode, _device,
                 local->server->eventKeyFile(), local->host()});
    if (!prefs.waitForFinished(30000) || prefs.exitStatus() != QProcess::NormalExit || prefs.exitCode() != 0) {
      _error = QStringLiteral("store_terminal_prefs.py failed: ") + QString::fromUtf8(prefs.readAllStandardError());
      return;
    }
  }
  ~StoreRoad() {
    delete _window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (_started) {
      qputenv("POS_DATA_DIR", _oldDataDir);
      if (_oldDeviceId.isNull()) qunsetenv("POS_DEVICE_ID");
      else qputenv("POS_DEVICE_ID", _oldDeviceId);
    }
  }
  StoreRoad(const StoreRoad&) = delete;
  StoreRoad& operator=(const StoreRoad&) = delete;

  bool ready() const { return _error.isEmpty(); }
  QString error() const { return _error; }

  // The program's start, as its main does it with the environment scripts/store-terminal gives
  // it (POS_DATA_DIR, POS_DEVICE_ID, POS_FRONT_END): the preferences first, every seam, the front
  // end chosen at start, then the main window, shown. The window is resized to `canvas` (the
  // front end's screen) once shown. False when the main window did not come.
  bool start(QSize canvas) {
    if (!ready()) return false;
    _started = true;
    _oldDataDir = qgetenv("POS_DATA_DIR");
    _oldDeviceId = qEnvironmentVariableIsSet("POS_DEVICE_ID") ? qgetenv("POS_DEVICE_ID") : QByteArray();
    qputenv("POS_DATA_DIR", _terminalData.path().toUtf8());
    qputenv("POS_DEVICE_ID", _device.toUtf8());
    SpUtil::resetForTesting();
    SpUtil::getInstance();
    AppStartup::installSeams();
    // The branded tablet is a tablet whose preferences name the branded company, as
    // scripts/store-terminal starts it.
    const QString frontEnd = _mode == QLatin1String("branded") ? QStringLiteral("tablet_order") : _mode;
    if (!FlavorUtils::setStartFrontEnd(frontEnd)) {
      _error = QStringLiteral("unknown front end ") + _mode;
      return false;
    }
    _window = QCoro::waitFor(AppStartup::startMainWindow());
    if (!_window) {
      _error = QStringLiteral("no main window");
      return false;
    }
    _window->resize(canvas);
    QCoreApplication::processEvents();
    return true;
  }

  QWidget* window() const { return _window.data(); }
  MyApp* app() const { return qobject_cast<MyApp*>(_window.data()); }
  FrontEndRoot* frontEnd() const { return app() && app()->body() ? app()->body()->frontEnd() : nullptr; }
  Navigator* nav() const { return frontEnd() ? frontEnd()->navigator() : nullptr; }
  // The page on top and the route on top (a page, a dialog or a sheet).
  QString topPage() const { return nav() && nav()->topPage() ? nav()->topPage()->name() : QString(); }
  QString topPath() const { return nav() && nav()->topPage() ? nav()->topPage()->path() : QString(); }
  QWidget* topWidget() const { return nav() && nav()->top() ? nav()->top()->widget() : nullptr; }
  bool waitForPage(const QString& name, int timeoutMs = 10000) const {
    return waitFor([&] { return topPage() == name; }, timeoutMs);
  }

  QString device() const { return _device; }
  QString mode() const { return _mode; }
  QString terminalDataDir() const { return _terminalData.path(); }
  // The store server's copy of an order.
  std::optional<Json> storeOrder(const QString& id) const { return local->server->orders().order(id); }
  // The store server's log lines containing `text`.
  QStringList storeLog(const QString& text) const {
    QStringList out;
    for (const QString& line : local->log)
      if (line.contains(text)) out.append(line);
    return out;
  }

  // Saves the window's picture as <build>/screens/road/<name>.png (the build folder is the test
  // program's parent) and gives it back.
  QImage screenshot(const QString& name) const {
    QCoreApplication::processEvents();
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../screens/road"));
    QDir().mkpath(dir);
    const QImage shot = _window ? _window->grab().toImage() : QImage();
    EXPECT_TRUE(shot.save(QDir(dir).filePath(name + QStringLiteral(".png")))) << name.toStdString();
    return shot;
  }

  std::unique_ptr<store_server_test::LocalServer> local;
  std::unique_ptr<StorePrinters> printers;
  std::unique_ptr<CardTerminal> card;

 private:
  static int& _roadsInProcess() {
    static int roads = 0;
    return roads;
  }

  QString _mode;
  QString _device;
  QString _error;
  QTemporaryDir _serverData;
  QTemporaryDir _terminalData;
  QTemporaryDir _cardData;
  QPointer<QWidget> _window;
  bool _started = false;
  QByteArray _oldDataDir;
  QByteArray _oldDeviceId;
};

// Clicks as a finger gives them, on a widget found by its object name under `root`, once it is
// shown and takes clicks. False when it never did.
inline bool click(QWidget* root, const QString& name, int timeoutMs = 8000) {
  QWidget* target = nullptr;
  const bool found = waitFor([&] {
    target = root ? root->findChild<QWidget*>(name) : nullptr;
    return target && target->isVisible() && target->isEnabled();
  }, timeoutMs);
  if (!found) return false;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  return true;
}

// The object names of the shown widgets under `root` that start with `prefix`, for a failure's
// message (what the screen offered instead).
inline QString shownNames(QWidget* root, const QString& prefix = {}) {
  QStringList names;
  if (root)
    for (QWidget* w : root->findChildren<QWidget*>())
      if (w->isVisible() && !w->objectName().isEmpty() && w->objectName().startsWith(prefix)) names.append(w->objectName());
  names.removeDuplicates();
  return names.join(u' ');
}

}  // namespace store_road

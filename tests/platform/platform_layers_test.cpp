#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/command_runner.h"
#include "platform/device_channel.h"
#include "platform/fake_device_channel.h"
#include "platform/sound_player.h"
#include "platform/system_printer.h"
#include "platform/embedded_web_view.h"
#include "platform/web_view.h"
#include "platform/window_link.h"
#include "utils/json.h"

namespace {

// Drives a task to its end from plain code and returns its value, or throws if it takes more than
// five seconds. The wrapper gets the task and the result's address as parameters, since captures
// would die with the temporary lambda while the coroutine may still be suspended.
template <class T>
T run(QCoro::Task<T> task) {
  std::optional<T> out;
  auto wrapper = [](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<> { *o = co_await std::move(t); }(std::move(task), &out);
  QElapsedTimer timer;
  timer.start();
  while (!out && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (!out) throw std::runtime_error("task did not finish");
  return *out;
}

TEST(DeviceChannel, DesktopAnswersNotAvailableAndFakesRecord) {
  DeviceChannel& sunmi = DeviceChannel::get("sunmi");
  EXPECT_FALSE(sunmi.isAvailable());
  bool threw = false;
  auto attempt = [](DeviceChannel& c, bool* t) -> QCoro::Task<> {
    try {
      const Json arguments = Json::parse(R"({"text": "hi"})");
      co_await c.invokeMethod(QStringLiteral("printText"), arguments);
    } catch (const DeviceChannelError& e) {
      *t = QString(e.what()).contains("not available");
    }
  }(sunmi, &threw);
  // Checked without pumping events: the missing device has to be reported before the coroutine
  // first suspends.
  EXPECT_TRUE(threw);

  auto fake = std::make_shared<FakeDeviceChannel>("magtek_events");
  fake->answer = [](const FakeDeviceChannel::Call& call) { return Json{{"echo", call.method.toStdString()}}; };
  DeviceChannel::install(fake);
  Json events = Json::array();
  // The handler is set through the registry and the event pushed on the fake itself, which shows
  // that get returns the installed object.
  DeviceChannel::get("magtek_events").setEventHandler([&](const Json& e) { events.push_back(e); });
  EXPECT_EQ(run(DeviceChannel::get("magtek_events").invokeMethod("connect")), (Json{{"echo", "connect"}}));
  fake->push(Json{{"event", "cardSwiped"}});
  // push calls the handler directly, so no event loop is needed before counting.
  EXPECT_EQ(events.size(), 1u);
  ASSERT_EQ(fake->calls.size(), 1);
  DeviceChannel::uninstall("magtek_events");
  // After uninstall the name still resolves, again to a channel that is not available.
  EXPECT_FALSE(DeviceChannel::get("magtek_events").isAvailable());
}

TEST(SystemPrinter, RawJobsGoToLpAsArgumentsAndNamesAreChecked) {
  auto runner = std::make_shared<RecordingCommandRunner>();
  CupsSystemPrinter printer(runner);
  // The first hex escape ends at p, which is no hex digit, so the literal holds the five bytes
  // given as its length.
  const QByteArray kick("\x1bp0\x30\x30", 5);
  EXPECT_TRUE(printer.sendRaw("Front Desk; rm -rf /", kick));
  ASSERT_EQ(runner->calls.size(), 1);
  EXPECT_EQ(runner->calls[0].program, "lp");
  EXPECT_EQ(runner->calls[0].arguments, (QStringList{"-d", "Front Desk; rm -rf /", "-o", "raw"}))
      << "the name is one argument, never shell text";
  EXPECT_EQ(runner->calls[0].input, kick);

  // Refused names: an empty one, one with a leading dash, which lp would read as an option, and
  // one with a line break.
  for (const QString& bad : {QString(), QString("-o"), QString("a\nb")}) {
    EXPECT_FALSE(printer.sendRaw(bad, kick)) << bad.toStdString();
    EXPECT_FALSE(printer.printPdf(bad, "%PDF-1.4"));
    EXPECT_FALSE(run(printer.printImages(bad, {QImage(10, 10, QImage::Format_RGB32)})));
  }
  // Still the one call from before the loop: a refused name starts no command at all.
  EXPECT_EQ(runner->calls.size(), 1);
  EXPECT_TRUE(printer.printPdf("Front Desk", "%PDF-1.4"));
  // A PDF goes without "-o raw", so the print system converts it for the printer instead of
  // passing the bytes through.
  EXPECT_EQ(runner->calls.last().arguments, (QStringList{"-d", "Front Desk"}));

  // lp starts but exits with 1, which counts as a failure, and the code is named in lastError.
  runner->answer = [](const RecordingCommandRunner::Call&) { return CommandResult{true, false, 1, {}}; };
  EXPECT_FALSE(printer.sendRaw("Kitchen", kick));
  EXPECT_TRUE(printer.lastError().contains("exited with 1"));
}

TEST(SystemPrinter, FilePrinterWritesPdfPagesAndRawBytes) {
  QTemporaryDir dir;
  FilePrinter printer(dir.path(), {"Receipt", "Label"});
  QImage page(576, 800, QImage::Format_RGB32);
  page.fill(Qt::white);
  EXPECT_TRUE(run(printer.printImages("Receipt", {page, page})));
  EXPECT_TRUE(printer.sendRaw("Label", QByteArray("^XA^XZ")));
  EXPECT_FALSE(printer.sendRaw("Nobody", QByteArray("x")));
  // The job for the unknown printer left no file, so the list holds the PDF and then the raw job,
  // in the order they were sent.
  ASSERT_EQ(printer.writtenFiles().size(), 2);
  QFile pdf(printer.writtenFiles()[0]);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray pdfBytes = pdf.readAll();
  EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
  // The character after the word matters: a bare "/Type /Page" would also match "/Type /Pages",
  // the node of the page tree, and give too high a count.
  EXPECT_EQ(pdfBytes.count("/Type /Page\n") + pdfBytes.count("/Type /Page\r") + pdfBytes.count("/Type /Page "), 2)
      << "one page per image";
  QFile raw(printer.writtenFiles()[1]);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_EQ(raw.readAll(), "^XA^XZ");
}

TEST(CommandRunner, RunsAProgramWithArgumentsAndInput) {
  ProcessCommandRunner runner;
  // cat ends when its input is closed, so exit code 0 also shows that the runner closes the pipe
  // after writing.
  const CommandResult cat = run(runner.run("cat", {}, "hello", 5000));
  EXPECT_TRUE(cat.started);
  EXPECT_EQ(cat.exitCode, 0);
  EXPECT_EQ(cat.output, "hello");
  const CommandResult shellText = run(runner.run("echo", {"$HOME;", "`id`"}, {}, 5000));
  EXPECT_TRUE(shellText.started) << "a program that ends at once has still run";
  EXPECT_EQ(shellText.exitCode, 0);
  EXPECT_EQ(shellText.output, "$HOME; `id`\n") << "no shell expands the arguments";
  EXPECT_FALSE(run(runner.run("/nonexistent/program", {}, {}, 1000)).started);
  // The program would sleep for five seconds but gets 100 ms, so it is reported as timed out.
  const CommandResult slow = run(runner.run("sleep", {"5"}, {}, 100));
  EXPECT_TRUE(slow.timedOut);
}

TEST(WindowLink, JsonLinesBothWaysAfterATokenHello) {
  WindowLink main;
  // The process id in the server name keeps test programs running at the same time from taking
  // each other's socket.
  ASSERT_TRUE(main.listen(QString("pos_link_test_%1").arg(QCoreApplication::applicationPid())));
  QStringList launchedArgs;
  QProcessEnvironment launchedEnv;
  // Starts no process but keeps what one would be given: the window id and the creation arguments
  // on the command line, the server name and token in the environment.
  main.setLauncher([&](const QString&, const QStringList& args, const QProcessEnvironment& env) {
    launchedArgs = args;
    launchedEnv = env;
    return true;
  });
  const int id = main.createWindow(Json{{"theme", nullptr}, {"adImages", Json::array({"a.png"})}});
  // Created windows count from 1, because 0 stands for the main window, as the calls below show.
  ASSERT_EQ(id, 1);
  ASSERT_EQ(launchedArgs.size(), 2);
  EXPECT_EQ(launchedArgs[0], "1");
  EXPECT_EQ(Json::parse(launchedArgs[1].toStdString())["adImages"][0], "a.png");

  QList<std::pair<QString, Json>> atMain, atWindow;
  main.setMethodHandler([&](int from, const QString& method, const Json& args) {
    EXPECT_EQ(from, 1);
    atMain.append({method, args});
  });
  QSignalSpy connected(&main, &WindowLink::windowConnected);

  WindowLink window;  // the second process, here in the same one
  window.setMethodHandler([&](int from, const QString& method, const Json& args) {
    EXPECT_EQ(from, 0);
    atWindow.append({method, args});
  });
  // The window joins with the server name and token from the captured environment, as a launched
  // process would.
  ASSERT_TRUE(run(window.connectToMain(1, launchedEnv.value(WindowLink::kServerEnv), launchedEnv.value(WindowLink::kTokenEnv))));
  // The window's side being done does not mean that main has read the hello, so main's own signal
  // is awaited before anything is sent.
  ASSERT_TRUE(connected.wait(2000));
  EXPECT_TRUE(main.isWindowConnected(1));

  // True means that the message was sent; its arrival is checked after the loop below.
  EXPECT_TRUE(main.invokeMethod(1, "order", Json{{"orderId", 42}}));
  EXPECT_TRUE(window.invokeMethod(0, "payment_complete", Json{{"ok", true}}));
  QElapsedTimer t;
  t.start();
  while ((atMain.isEmpty() || atWindow.isEmpty()) && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(atWindow.size(), 1);
  EXPECT_EQ(atWindow[0].first, "order");
  EXPECT_EQ(atWindow[0].second["orderId"], 42);
  ASSERT_EQ(atMain.size(), 1);
  EXPECT_EQ(atMain[0].first, "payment_complete");
  // No window 7 was created, so the message is refused at once.
  EXPECT_FALSE(main.invokeMethod(7, "order"));
}

// A window that answers: each message it is sent gets its answer back on the sender's side,
// under the name of the message; a null answer sends nothing back.
TEST(WindowLink, AnAnsweringWindowSendsEachAnswerBackToTheSender) {
  WindowLink main;
  ASSERT_TRUE(main.listen(QString("pos_link_test3_%1").arg(QCoreApplication::applicationPid())));
  QProcessEnvironment launchedEnv;
  main.setLauncher([&](const QString&, const QStringList&, const QProcessEnvironment& env) {
    launchedEnv = env;
    return true;
  });
  const int id = main.createWindow(Json::object());
  QList<std::pair<QString, Json>> answers;
  QObject::connect(&main, &WindowLink::answerReceived, &main, [&](int from, const QString& method, const Json& answer) {
    EXPECT_EQ(from, id);
    answers.append({method, answer});
  });
  // Counts what reaches main's ordinary handler, to show that answers go to answerReceived
  // instead.
  int plainCalls = 0;
  main.setMethodHandler([&](int, const QString&, const Json&) { ++plainCalls; });
  QSignalSpy connected(&main, &WindowLink::windowConnected);
  WindowLink window;
  QStringList seen;
  // The return type is written out because the two returns have different types, a Json and a
  // string.
  window.setAnswerHandler([&](int from, const QString& method, const Json&) -> Json {
    EXPECT_EQ(from, 0);
    seen.append(method);
    if (method == "quiet") return Json();
    return "Hello from window " + std::to_string(window.windowId());
  });
  ASSERT_TRUE(run(window.connectToMain(id, launchedEnv.value(WindowLink::kServerEnv), launchedEnv.value(WindowLink::kTokenEnv))));
  ASSERT_TRUE(connected.wait(2000));
  // Sent first on purpose: by the time the answer to "order" arrives, one to "quiet" would have
  // arrived too, so a single answer shows that the null one was held back.
  EXPECT_TRUE(main.invokeMethod(id, "quiet"));
  EXPECT_TRUE(main.invokeMethod(id, "order", Json("{}")));
  QElapsedTimer t;
  t.start();
  while (answers.isEmpty() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(seen, (QStringList{"quiet", "order"}));
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].first, "order");
  EXPECT_EQ(answers[0].second, Json("Hello from window " + std::to_string(id)));
  EXPECT_EQ(plainCalls, 0) << "an answer is not a message";
}

TEST(WindowLink, StrangersAndBrokenLinesAreDropped) {
  WindowLink main;
  ASSERT_TRUE(main.listen(QString("pos_link_test2_%1").arg(QCoreApplication::applicationPid())));
  main.setLauncher([](const QString&, const QStringList&, const QProcessEnvironment&) { return true; });
  // Makes id 1 a window that main expects, so the stranger's hello is wrong in its token and not
  // in its id.
  main.createWindow(Json::object());
  int handled = 0;
  main.setMethodHandler([&](int, const QString&, const Json&) { ++handled; });

  QLocalSocket stranger;
  stranger.connectToServer(main.serverName());
  ASSERT_TRUE(stranger.waitForConnected(2000));
  stranger.write("not json\n");
  // The line end is a separate literal, since inside a raw string it would be a backslash and an
  // n. The link reads one message per line.
  stranger.write(R"({"from": 1, "method": "hello", "arguments": {"token": "guess"}})" "\n");
  // A well-formed message, but after a refused hello it must not reach the handler.
  stranger.write(R"({"from": 1, "method": "cancel"})" "\n");
  stranger.flush();
  QElapsedTimer t;
  t.start();
  // Both ends live in this thread: processing events lets main read and drop the connection, and
  // the short wait lets the socket notice it.
  while (stranger.state() == QLocalSocket::ConnectedState && t.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    stranger.waitForDisconnected(10);
  }
  EXPECT_NE(stranger.state(), QLocalSocket::ConnectedState);
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(main.isWindowConnected(1));
}

TEST(SoundAndWebView, FakesRecordAndTheWebViewOpensOnlyWebAddresses) {
  // The log is shared with the factory and its players, so it can be read here whatever happens to
  // them.
  auto log = std::make_shared<RecordingSoundPlayer::Log>();
  SoundPlayer::setFactory([log] { return std::make_unique<RecordingSoundPlayer>(log); });
  auto player = SoundPlayer::create();
  EXPECT_TRUE(player->load("assets/sounds/qr_sound.mp3"));
  player->play();
  EXPECT_TRUE(player->isPlaying());
  player->stop();
  EXPECT_EQ(log->events, (QList<QString>{"load:assets/sounds/qr_sound.mp3", "play", "stop"}));
  // An empty factory brings back the default player, whose load fails for a file that does not
  // exist.
  SoundPlayer::setFactory({});
  EXPECT_FALSE(SoundPlayer::create()->load("/nonexistent/sound.mp3"));

  RecordingWebView view;
  EXPECT_TRUE(view.open(QUrl("https://help.example.com/pos")));
  EXPECT_FALSE(view.open(QUrl("file:///etc/passwd")));
  EXPECT_FALSE(view.open(QUrl("javascript:alert(1)")));
  // The two refused addresses were not recorded as opened.
  EXPECT_EQ(view.opened.size(), 1);
}

}  // namespace

namespace {

// The origin of an address is what the embedded web view compares a page against: scheme and
// host in lower case and the port, the default one written out.
TEST(EmbeddedWebView, TheOriginOfAnAddressAndNoViewWithoutAnInstalledOne) {
  // Path, query and fragment are dropped and the default port is added, 443 for https and 80 for
  // http, so equal origins compare equal as text. Anything but a web address gives an empty
  // origin.
  const struct {
    const char* url;
    const char* origin;
  } rows[] = {
      {"https://Back.Example.com/short-cut-operation-item/C1", "https://back.example.com:443"},
      {"http://127.0.0.1:8123/a?b=c#d", "http://127.0.0.1:8123"},
      {"HTTP://127.0.0.1/", "http://127.0.0.1:80"},
      {"https://back.example.com:8443", "https://back.example.com:8443"},
      {"file:///etc/passwd", ""},
      {"not an address", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(EmbeddedWebView::originOf(QUrl(row.url)), QString(row.origin));
  }
  EmbeddedWebView::installFactory({});
  // Callers must expect null here, unlike SoundPlayer::create, which still gives a player without
  // a factory.
  EXPECT_EQ(EmbeddedWebView::create(), nullptr);
}

}  // namespace

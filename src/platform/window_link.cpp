/*
 * Links the main process and its window processes over a local socket, with the same class serving
 * both ends. The main side listens, starts a process with an id and a one-time token, and files
 * the connection under that id once its hello matches. The window side connects, marks the main
 * window's socket as known and sends the hello first. From then on both ends read lines through
 * the same path, which tells answers from method calls and passes each to a signal or a handler. A
 * socket's "windowId" property carries its state: -1 before the hello, 0 for the main window,
 * otherwise the window's id.
 */
#include "platform/window_link.h"
#include "utils/async/clock.h"
#include "utils/async/signal_wait.h"
#include "utils/json_text.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QUuid>
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
// How long a window waits for the main window to take its connection.
constexpr qint64 kConnectTimeoutMs = 5000;

// The environment given here replaces the inherited one, which is why createWindow builds it from
// the system environment.
bool _startDetached(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessEnvironment(environment);
  return process.startDetached();
}
}  // namespace

WindowLink::WindowLink(QObject* parent) : QObject(parent), _launcher(_startDetached) {}

WindowLink::~WindowLink() = default;

WindowLink& WindowLink::instance() {
  static WindowLink* link = new WindowLink(QCoreApplication::instance());
  return *link;
}

bool WindowLink::listen(const QString& serverName) {
  // Once listening, a further call succeeds and keeps the first name, even if it asks for another.
  if (_server) return true;
  const QString name = serverName.isEmpty()
                           ? QString("pos_terminal_link_%1").arg(QCoreApplication::applicationPid())
                           : serverName;
  _server = new QLocalServer(this);
  _server->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket file left by a crashed process would make listen() fail on Unix, so it is removed
  // first.
  QLocalServer::removeServer(name);
  if (!_server->listen(name)) {
    qCWarning(lcPlatform) << "window link: cannot listen on" << name << _server->errorString();
    delete _server;
    _server = nullptr;
    return false;
  }
  connect(_server, &QLocalServer::newConnection, this, &WindowLink::_onNewConnection);
  return true;
}

QString WindowLink::serverName() const { return _server ? _server->serverName() : QString(); }

int WindowLink::createWindow(const Json& arguments) {
  // The server must exist before the launch, because its full name goes into the new process's
  // environment.
  if (!_server && !listen()) return -1;
  // Ids start at 1, since 0 is the main window. A failed launch still uses up its id: if 1 fails,
  // the next window is 2.
  const int id = _nextId++;
  const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kServerEnv, _server->fullServerName());
  env.insert(kTokenEnv, token);
  // Stored before the launch so that the hello finds its token; a failed launch takes it out
  // again.
  _pendingTokens.insert(id, token);
  const QStringList args{QString::number(id), QString::fromStdString(arguments.dump())};
  if (!_launcher(QCoreApplication::applicationFilePath(), args, env)) {
    _pendingTokens.remove(id);
    return -1;
  }
  return id;
}

bool WindowLink::isWindowConnected(int windowId) const {
  const auto socket = _windows.value(windowId);
  return socket && socket->state() == QLocalSocket::ConnectedState;
}

void WindowLink::_onNewConnection() {
  while (QLocalSocket* socket = _server->nextPendingConnection()) {
    socket->setParent(this);
    socket->setProperty("windowId", -1);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { _readLines(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      const int id = socket->property("windowId").toInt();
      // Only a socket still registered under its id reports a disconnect; one dropped before its
      // hello has id -1 and goes silently.
      if (id > 0 && _windows.value(id) == socket) {
        _windows.remove(id);
        emit windowDisconnected(id);
      }
      socket->deleteLater();
    });
  }
}

QCoro::Task<bool> WindowLink::connectToMain(int windowId, QString serverName, QString token) {
  _windowId = windowId;
  if (serverName.isEmpty()) serverName = qEnvironmentVariable(kServerEnv);
  if (token.isEmpty()) token = qEnvironmentVariable(kTokenEnv);
  if (serverName.isEmpty()) co_return false;
  // The socket can be destroyed while the coroutine is suspended, so it is checked again after
  // each wait.
  QPointer<QLocalSocket> socket = new QLocalSocket(this);
  socket->connectToServer(serverName);
  bool connected = socket->state() == QLocalSocket::ConnectedState;
  if (!connected && socket->state() != QLocalSocket::UnconnectedState) {
    // Either connected or an error ends the wait; the time-out bounds it.
    const qint64 deadlineMs = Clock::instance().nowMicrosUtc() / 1000 + kConnectTimeoutMs;
    while (socket && socket->state() != QLocalSocket::ConnectedState &&
           socket->state() != QLocalSocket::UnconnectedState) {
      // Every state change wakes the wait, so the time left is worked out anew: after 1200 ms,
      // 3800 ms of the 5000 remain.
      const qint64 leftMs = deadlineMs - Clock::instance().nowMicrosUtc() / 1000;
      if (leftMs <= 0 || !co_await waitForSignal(socket.data(), &QLocalSocket::stateChanged, leftMs)) break;
    }
    connected = socket && socket->state() == QLocalSocket::ConnectedState;
  }
  if (!socket) co_return false;
  if (!connected) {
    socket->deleteLater();
    co_return false;
  }
  _toMain = socket;
  // Marks the peer as known, so lines from the main window skip the hello check.
  socket->setProperty("windowId", 0);
  connect(socket, &QLocalSocket::readyRead, this, [this, s = socket.data()] { _readLines(s); });
  connect(socket, &QLocalSocket::disconnected, this, [this, s = socket.data()] {
    emit windowDisconnected(0);
    s->deleteLater();
  });
  // This has to be the first line sent. True means that the connection was made, not that the main
  // window has accepted the token.
  _writeLine(socket, Json{{"from", windowId}, {"method", "hello"}, {"arguments", {{"token", token.toStdString()}}}});
  co_return true;
}

bool WindowLink::invokeMethod(int targetWindowId, const QString& method, const Json& arguments) {
  // In the main process id 0 falls through to _windows, which never holds it, so a message to
  // itself returns false.
  QLocalSocket* socket = targetWindowId == 0 && _windowId != 0 ? _toMain.data()
                                                               : _windows.value(targetWindowId).data();
  if (!socket || socket->state() != QLocalSocket::ConnectedState) return false;
  return _writeLine(socket, Json{{"from", _windowId}, {"method", method.toStdString()}, {"arguments", arguments}});
}

bool WindowLink::_writeLine(QLocalSocket* socket, const Json& message) {
  QByteArray line = QByteArray::fromStdString(message.dump());
  line.append('\n');
  // True means the whole line was queued on the socket, not that the other side has read it.
  return socket->write(line) == line.size();
}

void WindowLink::_readLines(QLocalSocket* socket) {
  while (socket->canReadLine()) {
    const QByteArray line = socket->readLine(kMaxLineBytes).trimmed();
    if (!line.isEmpty()) _handleLine(socket, line);
    // Handling a line can abort the socket, which ends the reading here.
    if (socket->state() != QLocalSocket::ConnectedState) return;
  }
  // What remains has no line end yet; the limit keeps an unfinished line from growing without
  // bound.
  if (socket->bytesAvailable() > kMaxLineBytes) {
    qCWarning(lcPlatform) << "window link: line too long, connection dropped";
    socket->abort();
  }
}

void WindowLink::_handleLine(QLocalSocket* socket, const QByteArray& line) {
  Json message = parseJsonTextOrDiscarded(line.constData(), line.constData() + line.size());
  const int sender = socket->property("windowId").toInt();
  // Answers carry no "method", so they are sorted out before the check that requires one.
  if (sender >= 0 && message.is_object() && message.contains("answerTo") && message["answerTo"].is_string()) {
    emit answerReceived(sender, QString::fromStdString(message["answerTo"].get<std::string>()),
                        message.value("answer", Json()));
    return;
  }
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    qCWarning(lcPlatform) << "window link: malformed message skipped";
    return;
  }
  const QString method = QString::fromStdString(message["method"].get<std::string>());
  const Json arguments = message.value("arguments", Json::object());
  int known = socket->property("windowId").toInt();

  if (known < 0) {  // a window that has not said hello yet
    const int from = message.contains("from") && message["from"].is_number_integer() ? message["from"].get<int>() : -1;
    const bool tokenOk = method == "hello" && arguments.is_object() && arguments.contains("token") &&
                         arguments["token"].is_string() && _pendingTokens.contains(from) &&
                         _pendingTokens.value(from).toStdString() == arguments["token"].get<std::string>();
    if (!tokenOk) {
      qCWarning(lcPlatform) << "window link: connection without a valid hello dropped";
      socket->abort();
      return;
    }
    // A token works once: a second hello with the same id finds nothing pending and is dropped.
    _pendingTokens.remove(from);
    // The id and the table entry are set before the signal, so a directly connected slot can
    // already send to this window.
    socket->setProperty("windowId", from);
    _windows.insert(from, socket);
    emit windowConnected(from);
    return;
  }
  if (_answerHandler) {
    const Json answer = _answerHandler(known, method, arguments);
    // The handler may have run while the connection closed, hence the second look at the state.
    if (!answer.is_null() && socket->state() == QLocalSocket::ConnectedState)
      _writeLine(socket, Json{{"from", _windowId}, {"answerTo", method.toStdString()}, {"answer", answer}});
    return;
  }
  if (_handler) _handler(known, method, arguments);
}

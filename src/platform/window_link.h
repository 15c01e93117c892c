#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <QCoro/QCoroTask>

#include "utils/json.h"

class QLocalServer;
class QLocalSocket;

// Messages between the main window (id 0) and the windows it opens. A window is
// a second process of this program, started with the window id and a JSON text
// as its arguments; the two talk in JSON lines over a local socket:
//   {"from": 1, "method": "order", "arguments": {...}}
// and a window that answers sends back {"from": 1, "answerTo": "order", "answer": ...}.
// The first line of a window is "hello" with the token it was given in its
// environment; a connection without the right token is dropped.
class WindowLink : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kServerEnv = "POS_WINDOW_LINK";
  static constexpr const char* kTokenEnv = "POS_WINDOW_TOKEN";
  static constexpr qsizetype kMaxLineBytes = 16 * 1024 * 1024;

  explicit WindowLink(QObject* parent = nullptr);
  ~WindowLink() override;

  // The program's own link.
  static WindowLink& instance();

  int windowId() const { return _windowId; }

  // Main window: starts listening. False when the name cannot be used.
  bool listen(const QString& serverName = {});
  QString serverName() const;

  // Main window: starts a new window process and returns its id (or -1).
  using Launcher = std::function<bool(const QString& program, const QStringList& arguments,
                                      const QProcessEnvironment& environment)>;
  void setLauncher(Launcher launcher) { _launcher = std::move(launcher); }
  int createWindow(const Json& arguments);
  bool isWindowConnected(int windowId) const;

  // Second window: connects to the main window named in the environment.
  QCoro::Task<bool> connectToMain(int windowId, QString serverName = {}, QString token = {});

  // Sends one message; false when that window is not connected.
  bool invokeMethod(int targetWindowId, const QString& method, const Json& arguments = Json::object());

  using MethodHandler = std::function<void(int fromWindowId, const QString& method, const Json& arguments)>;
  void setMethodHandler(MethodHandler handler) { _handler = std::move(handler); }

  // A window that answers the messages it is sent: the handler's answer goes back to the
  // sender as one line {"from": id, "answerTo": method, "answer": answer}; a null answer sends
  // nothing. Takes the place of the method handler while set.
  using AnswerHandler = std::function<Json(int fromWindowId, const QString& method, const Json& arguments)>;
  void setAnswerHandler(AnswerHandler handler) { _answerHandler = std::move(handler); }

 signals:
  void windowConnected(int windowId);
  void windowDisconnected(int windowId);
  // The answer of another window to a message this one sent (senders may ignore it).
  void answerReceived(int fromWindowId, const QString& method, const Json& answer);

 private:
  void _onNewConnection();
  void _readLines(QLocalSocket* socket);
  void _handleLine(QLocalSocket* socket, const QByteArray& line);
  static bool _writeLine(QLocalSocket* socket, const Json& message);

  int _windowId = 0;
  int _nextId = 1;
  QLocalServer* _server = nullptr;
  QPointer<QLocalSocket> _toMain;
  QHash<int, QPointer<QLocalSocket>> _windows;
  QHash<int, QString> _pendingTokens;  // id -> token handed to a started window
  Launcher _launcher;
  MethodHandler _handler;
  AnswerHandler _answerHandler;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <QCoro/QCoroTask>

// Runs one system program with an argument list; never through a shell.
struct CommandResult {
  bool started = false;    // false when the program could not be started
  bool timedOut = false;   // killed after the time-out
  int exitCode = -1;
  QByteArray output;       // standard output
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  virtual QCoro::Task<CommandResult> run(QString program, QStringList arguments,
                                         QByteArray input = {}, int timeoutMs = 30000) = 0;
  // The same, waiting in place (for worker threads and quick spoolers).
  virtual CommandResult runBlocking(const QString& program, const QStringList& arguments,
                                    const QByteArray& input = {}, int timeoutMs = 30000) = 0;
};

// Real processes through QProcess.
class ProcessCommandRunner : public CommandRunner {
 public:
  QCoro::Task<CommandResult> run(QString program, QStringList arguments, QByteArray input,
                                 int timeoutMs) override;
  CommandResult runBlocking(const QString& program, const QStringList& arguments, const QByteArray& input,
                            int timeoutMs) override;
};

// Test double: records each call and answers from a script.
class RecordingCommandRunner : public CommandRunner {
 public:
  struct Call {
    QString program;
    QStringList arguments;
    QByteArray input;
  };
  // Decides the result of a call; by default every call exits with 0.
  std::function<CommandResult(const Call&)> answer = [](const Call&) {
    return CommandResult{true, false, 0, {}};
  };

  QCoro::Task<CommandResult> run(QString program, QStringList arguments, QByteArray input,
                                 int timeoutMs) override;
  CommandResult runBlocking(const QString& program, const QStringList& arguments, const QByteArray& input,
                            int timeoutMs) override;

  QList<Call> calls;
};

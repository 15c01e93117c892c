#include "platform/command_runner.h"

#include <QProcess>
#include <QCoro/QCoroProcess>
#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

// Waits, without blocking the thread, until the process has left the starting state: true
// once it has run, false when it failed to start or did not start in time. A short program
// may have run and ended between two looks: it started all the same.
QCoro::Task<bool> _started(QProcess* process, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // Starting takes a few milliseconds (or fails at once): look again every few.
  while (process->state() == QProcess::Starting && std::chrono::steady_clock::now() < until) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
  }
  switch (process->state()) {
    case QProcess::Running: co_return true;
    case QProcess::Starting: co_return false;
    case QProcess::NotRunning: co_return process->error() != QProcess::FailedToStart;
  }
  co_return false;
}

}  // namespace

QCoro::Task<CommandResult> ProcessCommandRunner::run(QString program, QStringList arguments,
                                                     QByteArray input, int timeoutMs) {
  CommandResult result;
  auto process = std::make_unique<QProcess>();
  process->setProgram(program);
  process->setArguments(arguments);
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->start(QIODevice::ReadWrite);
  // Every wait is awaited: the thread (usually the screen's) goes on meanwhile.
  if (!co_await _started(process.get(), std::chrono::milliseconds(5000))) {
    if (process->state() != QProcess::NotRunning) {
      process->kill();
      co_await qCoro(process.get()).waitForFinished(std::chrono::milliseconds(1000));
    }
    co_return result;
  }
  result.started = true;
  if (!input.isEmpty()) process->write(input);
  process->closeWriteChannel();

  if (process->state() != QProcess::NotRunning) {
    const bool finished =
        co_await qCoro(process.get()).waitForFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished && process->state() != QProcess::NotRunning) {
      result.timedOut = true;
      process->kill();
      co_await qCoro(process.get()).waitForFinished(std::chrono::milliseconds(1000));
    }
  }
  result.output = process->readAllStandardOutput();
  result.exitCode = (process->exitStatus() == QProcess::NormalExit && !result.timedOut)
                        ? process->exitCode()
                        : -1;
  co_return result;
}

QCoro::Task<CommandResult> RecordingCommandRunner::run(QString program, QStringList arguments,
                                                       QByteArray input, int) {
  Call call{program, arguments, input};
  calls.append(call);
  co_return answer(call);
}

CommandResult ProcessCommandRunner::runBlocking(const QString& program, const QStringList& arguments,
                                                const QByteArray& input, int timeoutMs) {
  CommandResult result;
  QProcess process;
  process.start(program, arguments, QIODevice::ReadWrite);
  if (!process.waitForStarted(5000)) return result;
  result.started = true;
  if (!input.isEmpty()) process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    result.timedOut = true;
    process.kill();
    process.waitForFinished(1000);
  }
  result.output = process.readAllStandardOutput();
  result.exitCode =
      (process.exitStatus() == QProcess::NormalExit && !result.timedOut) ? process.exitCode() : -1;
  return result;
}

CommandResult RecordingCommandRunner::runBlocking(const QString& program, const QStringList& arguments,
                                                  const QByteArray& input, int) {
  Call call{program, arguments, input};
  calls.append(call);
  return answer(call);
}

#include "platform/command_runner.h"

#include <QProcess>
#include <qcoro/qcoroprocess.h>

QCoro::Task<CommandResult> ProcessCommandRunner::run(QString program, QStringList arguments,
                                                     QByteArray input, int timeoutMs) {
  CommandResult result;
  auto process = std::make_unique<QProcess>();
  process->setProgram(program);
  process->setArguments(arguments);
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->start(QIODevice::ReadWrite);
  if (!co_await qCoro(process.get()).waitForStarted(5000)) co_return result;
  result.started = true;
  if (!input.isEmpty()) process->write(input);
  process->closeWriteChannel();

  if (process->state() != QProcess::NotRunning) {
    const bool finished =
        co_await qCoro(process.get()).waitForFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished && process->state() != QProcess::NotRunning) {
      result.timedOut = true;
      process->kill();
      process->waitForFinished(1000);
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

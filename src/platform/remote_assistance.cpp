/*
 * Reads the remote assistance program and its arguments from the environment at each launch and
 * starts it as a separate process, or through the starter set for tests.
 */
#include "platform/remote_assistance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QProcess>

#include "utils/log_categories.h"

namespace {

RemoteAssistance::Starter& _starter() {
  static RemoteAssistance::Starter starter;
  return starter;
}

}  // namespace

std::optional<RemoteAssistance::Command> RemoteAssistance::configured() {
  const QString program = qEnvironmentVariable("POS_REMOTE_ASSIST_COMMAND").trimmed();
  if (program.isEmpty()) return std::nullopt;
  Command command{program, {}};
  const QByteArray args = qgetenv("POS_REMOTE_ASSIST_ARGS").trimmed();
  // No arguments is a valid setting: the program is then started bare.
  if (args.isEmpty()) return command;
  const QJsonDocument doc = QJsonDocument::fromJson(args);
  if (!doc.isArray()) {
    qCWarning(lcPlatform) << "remote assistance: the arguments are not a list; no command";
    // One bad entry rejects the whole command, so the program is not started with part of its
    // arguments. The list ["-p", "5 6"] gives two arguments, the second keeping its space.
    return std::nullopt;
  }
  for (const QJsonValue& value : doc.array()) {
    if (!value.isString()) {
      qCWarning(lcPlatform) << "remote assistance: an argument is not a text; no command";
      return std::nullopt;
    }
    command.arguments.append(value.toString());
  }
  return command;
}

bool RemoteAssistance::launch() {
  const std::optional<Command> command = configured();
  if (!command) return false;
  // A detached process outlives this program; true says that it started, not how it ended.
  const bool started = _starter() ? _starter()(command->program, command->arguments)
                                  : QProcess::startDetached(command->program, command->arguments);
  if (!started) qCWarning(lcPlatform) << "remote assistance: the program did not start:" << command->program;
  return started;
}

void RemoteAssistance::setStarterForTesting(Starter starter) { _starter() = std::move(starter); }

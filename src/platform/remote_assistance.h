#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The support program that a technician reaches this terminal through. It is a setting of the
// installation: the program under POS_REMOTE_ASSIST_COMMAND and its arguments, a JSON list of
// texts, under POS_REMOTE_ASSIST_ARGS. The program is started with that argument list, never
// through a shell; without a program there is no remote assistance.
class RemoteAssistance {
 public:
  struct Command {
    QString program;
    QStringList arguments;
  };
  // The configured command, or nullopt when none is set (or its arguments are not a list of
  // texts).
  static std::optional<Command> configured();
  // Starts the configured program, detached; false when none is set or it did not start.
  static bool launch();

  // Tests: how a command is started (empty: the system's own way).
  using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
  static void setStarterForTesting(Starter starter);
};

#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

#include "ui/runtime/guarded_action.h"

class QWidget;

namespace landscape {

// One guarded action for a page whose buttons each run a step of their own (add a line, change
// a quantity, pay): the step of the press runs as the action's work, its answer decides, and a
// press while any step of the page runs does nothing. The action belongs to the page.
class GuardedSteps : public QObject {
  Q_OBJECT
 public:
  using Step = std::function<QCoro::Task<ActionAnswer>()>;
  using Road = std::function<QCoro::Task<>()>;

  // `options` as for GuardedAction; its work and success road are those of each run.
  GuardedSteps(QWidget* page, GuardedAction::Options options);

  // Runs `step`, then `onAccepted` after an accepted answer; false (and nothing runs) while a
  // step runs already.
  bool run(Step step, Road onAccepted = {});
  // Runs a step that shows its own outcome (its dialogs, the store server's client for a
  // refusal) and takes no road after it.
  bool runShown(std::function<QCoro::Task<>()> step);
  bool isRunning() const;
  GuardedAction* action() const { return _action; }

 private:
  QPointer<GuardedAction> _action;
  Step _step;
  Road _road;
  Step _runningStep;
  Road _runningRoad;
};

}  // namespace landscape

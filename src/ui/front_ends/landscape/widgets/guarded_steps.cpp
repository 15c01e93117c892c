#include "ui/front_ends/landscape/widgets/guarded_steps.h"

#include <QWidget>

namespace landscape {

namespace {

QCoro::Task<ActionAnswer> _nothingAsked() { co_return ActionAnswer::dropped(); }
QCoro::Task<> _noRoad() { co_return; }

QCoro::Task<ActionAnswer> _shown(std::function<QCoro::Task<>()> step) {
  co_await step();
  co_return ActionAnswer::dropped();
}

}  // namespace

GuardedSteps::GuardedSteps(QWidget* page, GuardedAction::Options options) : QObject(page) {
  QPointer<GuardedSteps> self(this);
  // The step and the road of a run are taken when the run reaches them and kept until the next
  // run starts, which is after this one has ended: a step may be a coroutine with captures.
  options.work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    if (!self || !self->_step) return _nothingAsked();
    self->_runningStep = std::exchange(self->_step, {});
    return self->_runningStep();
  };
  options.onAccepted = [self]() -> QCoro::Task<> {
    if (!self || !self->_road) return _noRoad();
    self->_runningRoad = std::exchange(self->_road, {});
    return self->_runningRoad();
  };
  _action = new GuardedAction(page, std::move(options));
}

bool GuardedSteps::run(Step step, Road onAccepted) {
  if (!_action || _action->isRunning()) return false;
  _step = std::move(step);
  _road = std::move(onAccepted);
  if (_action->trigger()) return true;
  _step = {};
  _road = {};
  return false;
}

bool GuardedSteps::runShown(std::function<QCoro::Task<>()> step) {
  return run([step = std::move(step)] { return _shown(step); });
}

bool GuardedSteps::isRunning() const { return _action && _action->isRunning(); }

}  // namespace landscape

/*
 * Counts the detached steps through a guard object that each step's coroutine holds until it ends,
 * so exceptions lower the count too, and logs what escaped them.
 */
#include "utils/async/spawn.h"

#include <QDebug>

#include <atomic>
#include "utils/log_categories.h"

namespace {
std::atomic<int> runningSteps{0};
}  // namespace

spawn_detail::RunningStep::RunningStep() { ++runningSteps; }
spawn_detail::RunningStep::~RunningStep() { --runningSteps; }

int spawnedStepsRunning() { return runningSteps.load(); }

void spawn_detail::logEscaped(const QByteArray& owner, const char* what) {
  qCWarning(lcFoundation).noquote() << "Background step of" << QString::fromUtf8(owner)
                       << "failed:" << QString::fromUtf8(what);
}

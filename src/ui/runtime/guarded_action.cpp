#include "ui/runtime/guarded_action.h"

#include <QAbstractButton>
#include <QDebug>

#include <exception>

#include "services/http/api_service/refused_answer.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace {

// A release that throws must not keep the others from running.
void releaseEach(QList<std::function<void()>> releases, const QString& owner) {
  for (auto& release : releases) {
    if (!release) continue;
    try {
      release();
    } catch (const std::exception& e) {
      qCWarning(lcUiruntime).noquote() << owner << "release failed:" << e.what();
    } catch (...) {
      qCWarning(lcUiruntime).noquote() << owner << "release failed";
    }
  }
}

// Shows a failure on the page, or on the top level when the page has gone; never throws.
QCoro::Task<> showFailure(QPointer<QWidget> page, QString message, QString owner) {
  try {
    if (page && Navigator::rootOf(page)) {
      co_await FailedAlert::show(page, message);
    } else {
      co_await FailedAlert::showOnTopLevel(message);
    }
  } catch (const std::exception& e) {
    qCWarning(lcUiruntime).noquote() << owner << "could not show:" << message << "-" << e.what();
  }
}

// The words shown for a refusal or failure; the common apology when there are none. (Computed
// into a named value before it is handed to a coroutine: a conditional temporary passed straight
// into a coroutine's parameter is destroyed twice by the compiler we build with.)
QString shownFailure(const QString& words) {
  return words.isEmpty() ? Translations::instance().text(QStringLiteral("ccProcessing.somthingWrong")) : words;
}

}  // namespace

struct GuardedRun::State {
  QPointer<QWidget> page;
  QString owner;
  bool left = false;
  QList<std::function<void()>> untilDone;
  QList<std::function<void()>> whileOnPage;

  void releaseAll() {
    QList<std::function<void()>> all = std::move(untilDone);
    all += std::move(whileOnPage);
    untilDone.clear();
    whileOnPage.clear();
    releaseEach(std::move(all), owner);
  }
};

QWidget* GuardedRun::page() const { return _state->left ? nullptr : _state->page.data(); }

bool GuardedRun::pageGone() const { return page() == nullptr; }

void GuardedRun::holdUntilDone(std::function<void()> release) {
  if (pageGone()) {
    releaseEach({std::move(release)}, _state->owner);
    return;
  }
  _state->untilDone.append(std::move(release));
}

void GuardedRun::holdWhileOnPage(std::function<void()> release) {
  if (pageGone()) {
    releaseEach({std::move(release)}, _state->owner);
    return;
  }
  _state->whileOnPage.append(std::move(release));
}

GuardedAction::GuardedAction(QWidget* page, Options options) : QObject(page), _page(page), _o(std::move(options)) {
  if (!_o.name.isEmpty()) setObjectName(_o.name);
}

GuardedAction::~GuardedAction() { _pageLeaving(); }

GuardedAction* GuardedAction::onClick(QAbstractButton* button, QWidget* page, Options options) {
  return (new GuardedAction(page, std::move(options)))->attach(button);
}

GuardedAction* GuardedAction::attach(QAbstractButton* button) {
  if (!button) return this;
  _buttons.append(button);
  if (_running && button->isEnabled()) {
    button->setEnabled(false);
    _disabledByRun.append(button);
  }
  connect(button, &QAbstractButton::clicked, this, [this] { trigger(); });
  return this;
}

bool GuardedAction::trigger() {
  if (_running || _left || !_page || !_o.work) return false;
  auto state = std::make_shared<GuardedRun::State>();
  spawn(_run(std::move(state)), nullptr);
  return true;
}

QCoro::Task<ActionEnd> GuardedAction::run() {
  if (_running || _left || !_page || !_o.work) co_return ActionEnd::busy;
  const ActionEnd end = co_await _run(std::make_shared<GuardedRun::State>());
  co_return end;
}

QCoro::Task<ActionEnd> GuardedAction::_run(std::shared_ptr<GuardedRun::State> state) {
  // Everything the run needs after an await is copied first: the action may be gone by then.
  QPointer<GuardedAction> self(this);
  const Work work = _o.work;
  const Road road = _o.onAccepted;
  const QString fixedFailure = _o.failureText;
  const std::function<QString()> failureWords = _o.failureWords;
  const QString owner = QStringLiteral("guarded action \"%1\"").arg(_o.name);
  state->page = _page;
  state->owner = owner;
  _current = state;
  if (!_routeWatch) {
    if (Route* route = Navigator::routeOf(_page)) {
      _routeWatch = connect(route, &Route::completed, this, [this] { _pageLeaving(); });
    }
  }
  _setRunning(true);

  GuardedRun run(state);
  ActionAnswer answer = ActionAnswer::dropped();
  bool failed = false;
  QString failure;
  try {
    answer = co_await work(run);
  } catch (const RefusedError& e) {
    // The store's words when it meant them for people, else the plain sentence of a refusal.
    answer = ActionAnswer::refused(FailureText::of(e));
  } catch (const std::exception& e) {
    failed = true;
    qCWarning(lcUiruntime).noquote() << owner << "failed:" << e.what();
    failure = FailureText::of(e);
  } catch (...) {
    failed = true;
    qCWarning(lcUiruntime).noquote() << owner << "failed: unknown exception";
  }
  // Worked out now, in the language the guest reads at the end of the run.
  const QString failureText = failed && failureWords ? failureWords() : fixedFailure;

  // The page went while the store was asked: what the run took is back already (see
  // _pageLeaving), no road is taken, and a refusal or failure is still told on the top level.
  if (!self || state->left || !state->page) {
    state->left = true;
    state->releaseAll();
    if (failed || answer.kind() == ActionAnswer::Kind::refused) {
      const QString shown = shownFailure(failed ? (failureText.isEmpty() ? failure : failureText) : answer.message());
      co_await showFailure(nullptr, shown, owner);
    }
    co_return ActionEnd::left;
  }

  ActionEnd end = ActionEnd::dropped;
  if (failed) {
    end = ActionEnd::failed;
    state->releaseAll();
    const QString shown = shownFailure(failureText.isEmpty() ? failure : failureText);
    co_await showFailure(state->page, shown, owner);
  } else if (answer.kind() == ActionAnswer::Kind::refused) {
    end = ActionEnd::refused;
    state->releaseAll();
    const QString shown = shownFailure(answer.message());
    co_await showFailure(state->page, shown, owner);
  } else if (answer.kind() == ActionAnswer::Kind::dropped) {
    state->releaseAll();
  } else {
    end = ActionEnd::accepted;
    // What stays with the page now belongs to the action, released when the page goes.
    _pageHolds += std::move(state->whileOnPage);
    state->whileOnPage.clear();
    if (road) {
      try {
        co_await road();
      } catch (const std::exception& e) {
        qCWarning(lcUiruntime).noquote() << owner << "success road failed:" << e.what();
      } catch (...) {
        qCWarning(lcUiruntime).noquote() << owner << "success road failed";
      }
    }
    const QList<std::function<void()>> untilDone = std::move(state->untilDone);
    state->untilDone.clear();
    releaseEach(untilDone, owner);
  }

  if (!self || state->left) {
    state->left = true;
    state->releaseAll();
    co_return end == ActionEnd::accepted ? ActionEnd::accepted : ActionEnd::left;
  }
  if (_current == state) _current.reset();
  _setRunning(false);
  emit ended(end);
  co_return end;
}

void GuardedAction::_setRunning(bool running) {
  if (_running == running) return;
  _running = running;
  if (running) {
    _disabledByRun.clear();
    for (const auto& button : std::as_const(_buttons)) {
      if (button && button->isEnabled()) {
        button->setEnabled(false);
        _disabledByRun.append(button);
      }
    }
    if (_o.mask) {
      LoadingWidget::showLoading(_o.loadingText, _o.maskType);
      OverlayHost* host = OverlayHost::current();
      _maskPanel = host && host->shown() == OverlayHost::Shown::loading ? host->panel() : nullptr;
    }
  } else {
    for (const auto& button : std::as_const(_disabledByRun)) {
      if (button) button->setEnabled(true);
    }
    _disabledByRun.clear();
    // Only our own panel is taken down; a newer one shown meanwhile stays.
    OverlayHost* host = OverlayHost::current();
    if (_maskPanel && host && host->shown() == OverlayHost::Shown::loading && host->panel() == _maskPanel) {
      LoadingWidget::dismiss();
    }
    _maskPanel = nullptr;
  }
  emit runningChanged(running);
}

void GuardedAction::_pageLeaving() {
  _left = true;
  if (_current) {
    std::shared_ptr<GuardedRun::State> state = std::move(_current);
    _current.reset();
    state->left = true;
    state->releaseAll();
  }
  _releasePageHolds();
  if (_running) {
    OverlayHost* host = OverlayHost::current();
    if (_maskPanel && host && host->shown() == OverlayHost::Shown::loading && host->panel() == _maskPanel) {
      LoadingWidget::dismiss();
    }
    _maskPanel = nullptr;
  }
}

void GuardedAction::_releasePageHolds() {
  QList<std::function<void()>> holds = std::move(_pageHolds);
  _pageHolds.clear();
  releaseEach(std::move(holds), QStringLiteral("guarded action \"%1\"").arg(_o.name));
}

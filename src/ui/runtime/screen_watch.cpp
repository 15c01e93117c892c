#include "ui/runtime/screen_watch.h"

#include <QLayout>
#include <QMetaMethod>
#include <QWidget>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"

ScreenWatch::ScreenWatch(QWidget* owner, Routine build, Routine restyle)
    : QObject(owner), _build(std::move(build)), _restyle(std::move(restyle)) {
  setObjectName(QStringLiteral("ScreenWatch"));
}

ScreenWatch* ScreenWatch::follow(QWidget* owner, ScreenFollows follows, Routine build, Routine restyle) {
  auto* watch = new ScreenWatch(owner, std::move(build), std::move(restyle));
  for (const QString& name : follows.holders) {
    try {
      watch->_holders.push_back(Providers::watch(name, watch, [watch] { watch->_wantBuild(); }));
    } catch (const std::exception& e) {
      qCWarning(lcUiruntime) << "screen:" << owner->objectName() << "cannot follow" << name << e.what();
    }
  }
  const QMetaMethod holderChanged = watch->metaObject()->method(watch->metaObject()->indexOfSlot("_holderChanged()"));
  for (QObject* holder : std::as_const(follows.objects)) {
    if (!holder) continue;
    const int signal = holder->metaObject()->indexOfSignal("changed()");
    if (signal < 0) {
      qCWarning(lcUiruntime) << "screen:" << owner->objectName() << "cannot follow" << holder->metaObject()->className()
                             << "(it has no changed() signal)";
      continue;
    }
    connect(holder, holder->metaObject()->method(signal), watch, holderChanged);
  }
  if (follows.language)
    connect(&Translations::instance(), &Translations::localeChanged, watch, [watch] { watch->_wantBuild(); });
  if (follows.scale) connect(&ScreenScale::instance(), &ScreenScale::changed, watch, [watch] { watch->_wantBuild(); });
  if (follows.theme) connect(&ThemeScope::instance(), &ThemeScope::changed, watch, [watch] { watch->_wantRestyle(); });
  return watch;
}

ScreenWatch* ScreenWatch::onTheme(QWidget* owner, Routine restyle) {
  return follow(owner, {.language = false, .scale = false, .theme = true}, {}, std::move(restyle));
}

void ScreenWatch::_wantBuild() {
  if (!_build) return;
  _buildPending = true;
  _schedule();
}

void ScreenWatch::_wantRestyle() {
  // Without a restyle of its own the owner is built again, which restyles it as well.
  if (!_restyle) {
    _wantBuild();
    return;
  }
  _restylePending = true;
  _schedule();
}

void ScreenWatch::_schedule() {
  if (_scheduled) return;
  _scheduled = true;
  QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

namespace {

// Shows at once what a build laid out in a shown owner. Qt shows a widget added to a shown
// layout only on a later turn of the event loop, and a build that runs again before that turn
// (two store answers in a row) can leave the newest part hidden for good: a cart without rows.
void showLaidOut(QLayout* layout) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* w = item->widget()) {
      if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    } else if (QLayout* inner = item->layout()) {
      showLaidOut(inner);
    }
  }
}

}  // namespace

void ScreenWatch::flush() {
  _scheduled = false;
  const bool build = _buildPending;
  const bool restyle = _restylePending && !build;  // a build restyles too
  _buildPending = _restylePending = false;
  if (build && _build) {
    _build();
    auto* owner = qobject_cast<QWidget*>(parent());
    if (owner && owner->isVisible() && owner->layout()) showLaidOut(owner->layout());
  } else if (restyle && _restyle) {
    _restyle();
  }
}

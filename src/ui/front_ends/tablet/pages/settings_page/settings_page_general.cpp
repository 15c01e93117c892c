/*
 * Takes the tablet-order setting from the app-wide holder into two members, edits one and compares
 * it with the other to tell whether something is unsaved. A flip of the switch goes through _edit
 * into the copy; Save hands the copy to the holder and then takes the holder's state as the new
 * baseline.
 */
#include "ui/front_ends/tablet/pages/settings_page/settings_page_general.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "platform/firebase_analytics_utils.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"

namespace tablet {
namespace {

std::shared_ptr<TabletOrderMode> _generalModeHolder() {
  return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode);
}

}  // namespace

SettingsPageGeneral::SettingsPageGeneral(std::function<void(bool)> setHasUnsaved, QWidget* parent)
    : QWidget(parent), _unsaved(std::move(setHasUnsaved), this) {
  setObjectName("SettingsPageGeneral");
  spawn(FirebaseAnalyticsUtils::logTab(QStringLiteral("GeneralTab")), nullptr);
  _stored = _generalModeHolder()->state();
  _copy = _stored;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _note = new SettingsPageToggleWidget(QStringLiteral("TabletSettingNote"), QStringLiteral("Note"), _copy.allowNote,
                                       [this](bool on) { _edit(on); }, QString(), this);
  column->addWidget(_note);
  column->addStretch(1);
  QPushButton* button = nullptr;
  column->addWidget(SettingsPageParts::saveBar(QStringLiteral("TabletSettingGeneralSave"), this, &button));
  GuardedAction::Options save;
  save.name = QStringLiteral("TabletSettingGeneralSave");
  save.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // The local copy keeps what is being stored fixed while setSetting is awaited, even if the
    // switch is flipped meanwhile.
    const TabletOrderSetting setting = _copy;
    co_await _generalModeHolder()->setSetting(setting);
    if (run.pageGone()) co_return ActionAnswer::dropped();
    co_return ActionAnswer::accepted();
  };
  save.onAccepted = [this]() -> QCoro::Task<> {
    // The baseline is read back from the holder, so later comparisons are made against what it
    // holds rather than what was sent.
    _stored = _generalModeHolder()->state();
    _unsaved.set(false);
    LoadingWidget::showMessage(QStringLiteral("Save setting successful"), 3000, LoadingWidget::Position::center);
    co_return;
  };
  _save = GuardedAction::onClick(button, this, save);
  _unsaved.reportSoon([this] { return !(_copy == _stored); });
}

// Flipping the switch off and on again makes the copy equal to the stored setting once more, so
// the comparison then finds nothing unsaved.
void SettingsPageGeneral::_edit(bool allowNote) {
  TabletOrderSetting next = _copy;
  next.allowNote = allowNote;
  _copy = next;
  _note->setValue(allowNote);
  _unsaved.reportSoon([this] { return !(_copy == _stored); });
}

}  // namespace tablet

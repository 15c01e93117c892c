/*
 * Builds a row of mode buttons and, below it, a block of controls that is thrown away and made
 * again from the working copy after nearly every change. Controls do not update themselves: their
 * callbacks go through _edit, which changes the copy, sets the Save button, rebuilds the block and
 * reports whether the copy differs from the stored setting. The terminal list for the dine-in
 * block is fetched on demand, and its arrival triggers another rebuild. Callbacks that can run
 * after a wait or from another route hold the page by QPointer and test it first.
 */
#include "ui/front_ends/tablet/pages/settings_page/settings_page_mode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "models/floor_section/floor_section_table.h"
#include "models/store/data/data.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/store/data/data_service.h"
#include "services/store/terminal/terminal_service.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/settings_controls.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

std::shared_ptr<TabletOrderMode> _modeHolder() {
  return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode);
}

// The border is the primary colour in both states and the pressed colour equals the background, so
// only the selection changes how a segment looks, not a press.
void _faceSegment(QPushButton* b, bool on) {
  const AppTheme theme = ThemeScope::current();
  KitStyle::FaceStyle face;
  face.background = on ? KitStyle::ink(theme, KitStyle::Ink::primary) : KitStyle::ink(theme, KitStyle::Ink::cardFill);
  face.text = on ? KitStyle::ink(theme, KitStyle::Ink::onPrimary) : KitStyle::ink(theme, KitStyle::Ink::primary);
  face.border = KitStyle::ink(theme, KitStyle::Ink::primary);
  face.borderWidth = 2;
  face.radius = 8;
  face.pressed = face.background;
  KitStyle::applyFace(b, face);
}

// Gives an empty string when the entry is not an object, lacks the key or holds something other
// than a string there. The order of the tests matters: the key is looked up only once the entry is
// known to contain it.
QString _text(const Json& entry, const char* key) {
  return entry.is_object() && entry.contains(key) && entry[key].is_string() ? QString::fromStdString(entry[key].get<std::string>())
                                                                            : QString();
}

}  // namespace

// The first string of each pair is what is written to the setting's mode and compared in
// _showBlock, so a changed value must be changed there too. The lists are static, which keeps the
// returned reference valid after the call.
const QList<QPair<QString, QString>>& SettingsPageMode::modes(bool branded) {
  static const QList<QPair<QString, QString>> brandedList{{QStringLiteral("useTableSide"), QStringLiteral("User Dine-In Mode")},
                                                          {QStringLiteral("staffOrder"), QStringLiteral("Staff Ordering Mode")}};
  if (branded) return brandedList;
  static const QList<QPair<QString, QString>> list{{QStringLiteral("selfOrder"), QStringLiteral("User Togo Mode")},
                                                   {QStringLiteral("useTableSide"), QStringLiteral("User Dine-In Mode")},
                                                   {QStringLiteral("staffOrder"), QStringLiteral("Staff Ordering Mode")},
                                                   {QStringLiteral("digitalMenu"), QStringLiteral("Digital Menu Mode")}};
  return list;
}

SettingsPageMode::SettingsPageMode(std::function<void(bool)> setHasUnsaved, std::function<void()> onTableChooserClosed,
                                   bool branded, QWidget* parent)
    : QWidget(parent),
      _branded(branded),
      _unsaved(std::move(setHasUnsaved), this),
      _onTableChooserClosed(std::move(onTableChooserClosed)) {
  spawn(FirebaseAnalyticsUtils::logTab(QStringLiteral("ModeTab")), nullptr);
  setObjectName("SettingsPageMode");
  _stored = _modeHolder()->state();
  _copy = _stored;
  _mode = _copy.mode;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(SettingsPageParts::heading(QStringLiteral("Mode"), this));
  auto* selector = new QHBoxLayout;
  selector->setContentsMargins(spi(48), 0, spi(48), 0);
  selector->setSpacing(wi(12));
  for (const auto& [value, label] : modes(_branded)) {
    auto* segment = new QPushButton(label, this);
    segment->setObjectName(QStringLiteral("TabletSettingMode_") + value);
    segment->setFont(KitStyle::font(ThemeScope::current(), spi(28)));
    segment->setFixedHeight(hi(90));
    segment->setFocusPolicy(Qt::NoFocus);
    // _styleSelector compares this property with _mode to find the selected segment.
    segment->setProperty("modeValue", value);
    connect(segment, &QPushButton::clicked, this, [this, v = value] { selectMode(v); });
    selector->addWidget(segment, 1);
    _segments.append(segment);
  }
  column->addLayout(selector);
  column->addSpacing(30);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SettingsPageModeList");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  _blockSlot = new QVBoxLayout(list);
  _blockSlot->setContentsMargins(0, 0, 0, 0);
  // The stretch stays last in the slot and pushes the block, inserted at index 0, to the top.
  _blockSlot->addStretch(1);
  scroll->setWidget(list);
  KitStyle::clearScroll(scroll);
  column->addWidget(scroll, 1);

  // This fills _saveButton, which _edit uses without a null test, so it has to come before the
  // selectMode call at the end of the constructor.
  column->addWidget(SettingsPageParts::saveBar(QStringLiteral("TabletSettingModeSave"), this, &_saveButton));
  GuardedAction::Options save;
  save.name = QStringLiteral("TabletSettingModeSave");
  save.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // Tested here as well as through the button's enabled state, so a run of the action cannot
    // store a copy that is missing its table.
    if (!_copy.canSave()) co_return ActionAnswer::refused(QStringLiteral("Choose a table first"));
    // Edits made while the holder is storing go to _copy and leave this snapshot as it was.
    const TabletOrderSetting setting = _copy;
    co_await _modeHolder()->setSetting(setting);
    if (run.pageGone()) co_return ActionAnswer::dropped();
    co_return ActionAnswer::accepted();
  };
  save.onAccepted = [this]() -> QCoro::Task<> {
    _stored = _modeHolder()->state();
    _unsaved.set(false);
    LoadingWidget::showMessage(QStringLiteral("Save setting successful"), 3000, LoadingWidget::Position::center);
    co_return;
  };
  _save = GuardedAction::onClick(_saveButton, this, save);
  _styleSelector();
  // The mode is the one already set, but no block exists yet, so selectMode treats it as a change
  // and builds the first one.
  selectMode(_mode);
}

// Tapping the selected mode again keeps the edits as long as it has a block. A mode without one,
// such as digitalMenu, goes through the reset on each tap, because _block is null.
void SettingsPageMode::selectMode(const QString& mode) {
  const bool changed = mode != _mode || !_block;
  _mode = mode;
  _styleSelector();
  if (!changed) return;
  // A new mode starts from the stored setting: unsaved function edits are dropped.
  _terminals.reset();
  _copy = _modeHolder()->state();
  _copy.mode = mode;
  _stored = _modeHolder()->state();
  // An empty change still runs the common path: it sets the Save button for the new mode, shows
  // its block and reports the unsaved state. Going from a stored staffOrder to useTableSide and
  // back ends with a copy equal to the stored setting.
  _edit([](TabletOrderSetting&) {});
}

void SettingsPageMode::_styleSelector() {
  for (QPushButton* s : _segments) _faceSegment(s, s->property("modeValue").toString() == _mode);
}

// The change is run before this returns, so callers may capture their locals by reference. Pass
// false for rebuild when the control being used has to survive the edit.
void SettingsPageMode::_edit(const std::function<void(TabletOrderSetting&)>& change, bool rebuild) {
  TabletOrderSetting next = _copy;
  change(next);
  _copy = next;
  _saveButton->setEnabled(_copy.canSave());
  if (rebuild) _showBlock();
  _unsaved.reportSoon([this] { return !(_copy == _stored); });
}

void SettingsPageMode::_showBlock() {
  if (_block) {
    // Out of the tree at once (the tap that replaced it may still be running in it).
    _blockSlot->removeWidget(_block);
    _block->hide();
    _block->setParent(nullptr);
    // Deletion waits for the event loop, so a click handler of a control inside the old block can
    // finish first.
    _block->deleteLater();
  }
  // The old block still exists until its deferred deletion, so the pointer is cleared by hand.
  // Otherwise a mode without a block would insert the old one again below.
  _block = nullptr;
  if (_mode == QLatin1String("selfOrder") && !_branded) _block = _selfOrderBlock();
  else if (_mode == QLatin1String("staffOrder")) _block = _staffOrderBlock();
  else if (_mode == QLatin1String("useTableSide")) _block = _tableSideBlock();
  if (_block) _blockSlot->insertWidget(0, _block);
}

QWidget* SettingsPageMode::_selfOrderBlock() {
  auto* block = new QWidget;
  block->setObjectName("SettingsPageGeneralSelfOrderingSetting");
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(SettingsPageParts::heading(QStringLiteral("Function Setting"), block));
  column->addWidget(new SettingsPageToggleWidget(QStringLiteral("TabletSettingAcceptCreditCard"), QStringLiteral("Accept Credit Card Payment"),
                                                 _copy.acceptCreditCardPayment,
                                                 [this](bool on) { _edit([&](TabletOrderSetting& s) { s.acceptCreditCardPayment = on; }); },
                                                 std::nullopt, block));
  return block;
}

// The rows depend on the copy at build time. Turning on the table lock adds the table row only
// because the edit rebuilds the block.
QWidget* SettingsPageMode::_staffOrderBlock() {
  auto* block = new QWidget;
  block->setObjectName("SettingsPageGeneralStaffOrderingSetting");
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(SettingsPageParts::heading(QStringLiteral("Function Setting"), block));
  column->addWidget(new SettingsPageToggleWidget(
      QStringLiteral("TabletSettingPasswordProtection"), QStringLiteral("Manager Passcode Protection"), _copy.passwordProtection,
      [this](bool on) { _edit([&](TabletOrderSetting& s) { s.passwordProtection = on; }); },
      QStringLiteral("A passcode must be metered before opening, changing a table or modifying guest counts."), block));
  if (const std::shared_ptr<const Data> data = DataService::storeData()) {
    // Every staff member of the store, in its order. One without an id is listed too, but cannot
    // be chosen: the tablet could not sign them in, and the choice would leave the setting without
    // a staff member.
    QList<SettingsControls::Entry> staffs;
    QList<int> withoutId;
    int matches = 0;
    for (const Staff& staff : data->staffs) {
      // The list's size before the append is the row this entry will take: for staff with ids 7,
      // none and 9, withoutId becomes {1}.
      if (!staff.id) withoutId.append(int(staffs.size()));
      staffs.append({staff.id ? QString::number(*staff.id) : QString(), staff.nickName});
      if (staff.id && _copy.staffId && *staff.id == *_copy.staffId) ++matches;
    }
    QComboBox* box = SettingsControls::comboBox(QStringLiteral("TabletSettingStaff"), spi(32), wi(560), hi(90));
    // A staff member is preselected only if exactly one entry has the stored id. With no match or
    // a duplicated id an empty value is passed instead. The dereference is valid because matches
    // is raised only when staffId is set.
    SettingsControls::fill(box, staffs, matches == 1 ? QString::number(*_copy.staffId) : QString());
    if (auto* model = qobject_cast<QStandardItemModel*>(box->model()))
      for (const int row : withoutId)
        if (QStandardItem* item = model->item(row)) item->setEnabled(false);
    // QComboBox emits activated only for a choice by the user, so filling the box does not cause
    // an edit.
    connect(box, &QComboBox::activated, this, [this, box](int index) {
      if (index < 0) return;
      const QString value = box->itemData(index).toString();
      // Entries without an id carry an empty value, so they are turned away here even if their row
      // could not be disabled above.
      if (value.isEmpty()) return;
      const qint64 id = value.toLongLong();
      _edit([&](TabletOrderSetting& s) { s.staffId = id; });
    });
    column->addWidget(SettingsPageParts::row(QStringLiteral("TabletSettingStaff"), QStringLiteral("Employee served"), box, block));
  }
  column->addWidget(new SettingsPageToggleWidget(QStringLiteral("TabletSettingLockTable"), QStringLiteral("Lock table number"), _copy.lockTable,
                                                 [this](bool on) { _edit([&](TabletOrderSetting& s) { s.lockTable = on; }); },
                                                 std::nullopt, block));
  // This is a different field from the one in the dine-in block, so each mode keeps its own table.
  if (_copy.lockTable) column->addWidget(_tableRow(&TabletOrderSetting::lockedTableSection, block));
  if (!_branded)
    column->addWidget(new SettingsPageToggleWidget(QStringLiteral("TabletSettingAcceptCreditCard"), QStringLiteral("Accept Credit Card Payment"),
                                                   _copy.acceptCreditCardPayment,
                                                   [this](bool on) { _edit([&](TabletOrderSetting& s) { s.acceptCreditCardPayment = on; }); },
                                                   std::nullopt, block));
  column->addSpacing(80);
  return block;
}

QWidget* SettingsPageMode::_tableSideBlock() {
  auto* block = new QWidget;
  block->setObjectName("SettingsPageGeneralUserTableSideSetting");
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(SettingsPageParts::heading(QStringLiteral("Function Setting"), block));
  column->addWidget(_tableRow(&TabletOrderSetting::userLockedTableSection, block));
  column->addWidget(new SettingsPageToggleWidget(
      QStringLiteral("TabletSettingRequirePasscode"), QStringLiteral("Require Passcode to Send"), !_copy.directSendKitchen,
      [this](bool on) { _edit([&](TabletOrderSetting& s) { s.directSendKitchen = !on; }); },
      QStringLiteral("When ON, sending to kitchen will require a passcode."), block));
  // An unset list means not loaded yet, which starts a load and leaves the row out until it
  // arrives. A loaded but empty list counts as loaded: the row appears without entries and nothing
  // is fetched again.
  if (_terminals) {
    // A multi-select drop-down of the store's terminals; the chosen ones are the service-call
    // targets, shown as chips that wrap onto further lines.
    QList<SettingsPageMultiSelect::Entry> entries;
    for (const Terminal& t : *_terminals) entries.append({t.first, t.second});
    auto* select = new SettingsPageMultiSelect(
        QStringLiteral("TabletSettingServicePos"), entries, _copy.servicePosIds.list(),
        [this](const QList<QString>& chosen) {
          // Kept in the order of the store's terminal list (the drop-down's); the block stays as
          // it is, its list open.
          _edit([&](TabletOrderSetting& s) { s.servicePosIds = chosen; }, false);
        });
    // Kept so that the delayed selection in _loadTerminals can reach the drop-down; the QPointer
    // becomes null when the block is deleted.
    _servicePos = select;
    column->addWidget(SettingsPageParts::row(QStringLiteral("TabletSettingServicePos"), QStringLiteral("Call service send to"), select, block));
  } else {
    _loadTerminals();
  }
  column->addSpacing(80);
  return block;
}

// Each rebuild of the dine-in block without a list calls this, so the flag keeps a second request
// from starting while one is running.
void SettingsPageMode::_loadTerminals() {
  if (_loadingTerminals) return;
  _loadingTerminals = true;
  // The page is passed as a parameter because parameters are copied into the coroutine's frame,
  // while captures would belong to the temporary lambda, which is gone after the first suspension.
  spawn([](QPointer<SettingsPageMode> self) -> QCoro::Task<> {
    QList<Json> entries;
    bool ok = true;
    try {
      entries = co_await TerminalService(false).getPosIds();
    } catch (const std::exception& e) {
      qCInfo(lcUi) << "tablet settings: the store's terminals are not listed:" << e.what();
      ok = false;
    }
    if (!self) co_return;
    // Cleared before the early exit below, so after a failure or a change of mode the next dine-in
    // block can ask again.
    self->_loadingTerminals = false;
    // Only the mode at arrival counts: leaving dine-in and coming back during the request still
    // uses its result.
    if (!ok || self->_mode != QLatin1String("useTableSide")) co_return;
    QList<Terminal> terminals;
    for (const Json& e : entries) terminals.append({_text(e, "terminalName"), _text(e, "computerName")});
    self->_terminals = terminals;
    // The chosen ids the store still has, in its order; the others are dropped.
    QList<QString> kept;
    // With terminals A, B, C in the store and B, X, A chosen, kept becomes A, B.
    for (const Terminal& t : terminals)
      if (self->_copy.servicePosIds.list().contains(t.second)) kept.append(t.second);
    // Called directly rather than through _edit, since only the list is new and the copy has not
    // changed.
    self->_showBlock();
    // A moment later the drop-down selects them, which counts as a change.
    Clock::instance().singleShot(100, self, [self, kept] {
      // The page may have been destroyed during the 100 ms, so it is tested again.
      if (!self) return;
      if (self->_servicePos) self->_servicePos->setSelected(kept);
      else self->_edit([&](TabletOrderSetting& s) { s.servicePosIds = kept; });
    });
  }(this), this);
}

// The member pointer selects which table of the setting is shown, and the pen passes the same one
// on, so the choice lands in the field on display. The label is empty when there is no table or it
// has no name.
QWidget* SettingsPageMode::_tableRow(std::shared_ptr<FloorSectionTable> TabletOrderSetting::*field, QWidget* parent) {
  auto* box = new QWidget;
  box->setObjectName("TabletSettingTableBox");
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  const std::shared_ptr<FloorSectionTable>& table = _copy.*field;
  auto* name = new QLabel(table && table->name ? *table->name : QString(), box);
  name->setObjectName("TabletSettingTableName");
  name->setAlignment(Qt::AlignCenter);
  name->setFixedSize(wi(400), hi(90));
  name->setFont(KitStyle::font(ThemeScope::current(), spi(32)));
  KitStyle::inkText(name, KitStyle::Ink::text);
  line->addWidget(name);
  IconButton::Options pen;
  pen.key = QStringLiteral("TabletSettingTablePen");
  pen.svgPath = QStringLiteral("assets/icons/brelm_edit.svg");
  pen.size = hi(80);
  pen.ink = KitStyle::Ink::primary;
  pen.onPressed = [this, field] { _chooseTable(field); };
  line->addWidget(new IconButton(pen, box));
  return SettingsPageParts::row(QStringLiteral("TabletSettingTable"), QStringLiteral("Table Number"), box, parent);
}

void SettingsPageMode::_chooseTable(std::shared_ptr<FloorSectionTable> TabletOrderSetting::*field) {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  QPointer<SettingsPageMode> self(this);
  QPointer<Navigator> navigator(nav);
  // Pops only while the chooser is the top route, so a late or repeated callback does not close
  // another page.
  auto close = [navigator] {
    if (navigator && navigator->top() && navigator->top()->name() == QLatin1String("TablesThumbnailRoute")) navigator->pop();
  };
  nav->pushRoute(TabletOrderRouter::tablesThumbnail(
      _copy.*field,
      [self, field, close](const FloorSectionTable& table) {
        // The pointer is replaced instead of its table being written through, because other copies
        // of the shared pointer would see such a write.
        if (self) self->_edit([&](TabletOrderSetting& s) { s.*field = std::make_shared<FloorSectionTable>(table); });
        close();
      },
      [self, close] {
        // Closing without a choice leaves the working copy as it was and only notifies the owner.
        if (self && self->_onTableChooserClosed) self->_onTableChooserClosed();
        close();
      }));
}

}  // namespace tablet

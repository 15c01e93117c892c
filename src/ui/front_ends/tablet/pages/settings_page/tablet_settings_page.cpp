/*
 * Lays out the tablet settings screen as a header, a rail of tabs and a slot that holds one tab
 * view at a time. A tap on a tab runs onLabelChange, which asks first if there are unsaved edits;
 * _showTab then swaps in the view that _getContent makes and recolours the rail. The views report
 * back through closures that check that the page still exists. build can run repeatedly:
 * `_selected`, `_hasUnsaved` and, while edits are unsaved, the view itself carry over from one run
 * to the next.
 */
#include "ui/front_ends/tablet/pages/settings_page/tablet_settings_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_device.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_general.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_mode.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/magtek_connect_state.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace tablet {

// VQSettingPage goes straight to the two-argument constructor, so it does not log this screen
// view.
TabletOrderSettingsPage::TabletOrderSettingsPage(QWidget* parent) : TabletOrderSettingsPage(false, parent) {
  spawn(FirebaseAnalyticsUtils::logScreenView(QStringLiteral("SettingsPage")), nullptr);
}

TabletOrderSettingsPage::TabletOrderSettingsPage(bool branded, QWidget* parent) : PageBase(parent), _branded(branded) {
  setObjectName(branded ? "VQSettingPage" : "TabletOrderSettingsPage");
  shows({});
}

VQSettingPage::VQSettingPage(QWidget* parent) : TabletOrderSettingsPage(true, parent) {}

// The labels also serve as keys: _getContent compares them, _styleTabs matches them against the
// button text, and the object names are built from them. A label changed here has to change in
// _getContent too.
const QStringList& TabletOrderSettingsPage::brandedTabs() {
  static const QStringList list{QStringLiteral("Mode"), QStringLiteral("General"), QStringLiteral("Device"), QStringLiteral("About")};
  return list;
}

const QStringList& TabletOrderSettingsPage::tabs() {
  static const QStringList list{QStringLiteral("Mode"), QStringLiteral("Device"), QStringLiteral("About")};
  return list;
}

// A branch named Main gives "Settings (Main)". With no stored branch, no name or a failed read,
// the name stays empty and the title is "Settings ()".
QString TabletOrderSettingsPage::titleText() {
  QString name;
  // Caught here because build calls this midway, after the old children are gone; an exception
  // would leave the page half made.
  try {
    if (const std::optional<Branch> branch = LocalStorage::branch()) name = branch->name.value_or(QString());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet settings: the stored branch does not read:" << e.what();
  }
  return QStringLiteral("Settings (") + name + QLatin1Char(')');
}

void TabletOrderSettingsPage::build() {
  // A rebuild (a theme, language or scale change) keeps a tab with unsaved edits as it is, its
  // working copy with it; a tab without edits is made again in the new look.
  QPointer<QWidget> kept = _hasUnsaved ? _view : nullptr;
  if (kept) {
    // The view must leave its slot and parent before the children are deleted below, or it would
    // be destroyed with them.
    if (_contentSlot) _contentSlot->removeWidget(kept);
    kept->setParent(nullptr);
  }
  // A widget takes a new layout only once its old one is gone.
  delete layout();
  _view = nullptr;
  // Cleared before the buttons it points to are deleted.
  _rows.clear();
  // Direct children are enough, since each deletes its own descendants; listing those as well
  // would delete them twice.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new LandscapeModeSimpleHeader(titleText(), [this] {
    if (Navigator* nav = Navigator::of(this))
      nav->replaceAll({RouteSettings::named(_branded ? QStringLiteral("VQTabletOrderHomeRoute") : QStringLiteral("TabletOrderMainRoute"))});
  }, this));

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  auto* rail = new QWidget(this);
  rail->setObjectName("TabletSettingsTabs");
  rail->setFixedWidth(wi(600));
  rail->setAutoFillBackground(true);
  KitStyle::fill(rail, KitStyle::Ink::pageBackground);
  auto* railColumn = new QVBoxLayout(rail);
  railColumn->setContentsMargins(spi(20), 30, spi(20), spi(48));
  railColumn->setSpacing(hi(10));
  for (const QString& label : _branded ? brandedTabs() : tabs()) {
    auto* row = new QPushButton(label, rail);
    row->setObjectName(QStringLiteral("TabletSettingsTab") + label);
    row->setFont(KitStyle::boldFont(theme, spi(36)));
    row->setFixedHeight(hi(110));
    row->setFocusPolicy(Qt::NoFocus);
    row->setFlat(true);
    row->setAutoFillBackground(true);
    connect(row, &QPushButton::clicked, this, [this, label] { spawn(onLabelChange(label), this); });
    railColumn->addWidget(row);
    _rows.append(row);
  }
  railColumn->addStretch(1);
  auto* exit = new QPushButton(QStringLiteral("Exit"), rail);
  exit->setObjectName("TabletSettingsExit");
  exit->setIcon(QIcon(IconProvider::svg(QStringLiteral("assets/images/sign-out.svg"), QSize(30, 30),
                                        KitStyle::ink(theme, KitStyle::Ink::primary))));
  exit->setIconSize(QSize(30, 30));
  exit->setFont(KitStyle::boldFont(theme, spi(36)));
  exit->setFocusPolicy(Qt::NoFocus);
  KitStyle::flatButton(exit);
  // Read back after flatButton, so that whatever it set is kept and just the text colour changes.
  QPalette exitPalette = exit->palette();
  exitPalette.setColor(QPalette::ButtonText, KitStyle::ink(theme, KitStyle::Ink::primary));
  exit->setPalette(exitPalette);
  connect(exit, &QPushButton::clicked, this, [this] { ExitWarningView::show(this); });
  railColumn->addWidget(exit, 0, Qt::AlignLeft);
  body->addWidget(rail);

  auto* content = new QWidget(this);
  content->setObjectName("TabletSettingsContent");
  content->setAutoFillBackground(true);
  KitStyle::fill(content, KitStyle::Ink::cardFill);
  _contentSlot = new QVBoxLayout(content);
  _contentSlot->setContentsMargins(20, 40, 20, 40);
  body->addWidget(content, 1);
  column->addLayout(body, 1);
  // Returns before _showTab, which would make a fresh view and lose the edits that were kept.
  if (kept) {
    kept->setParent(content);
    _view = kept;
    _contentSlot->addWidget(kept);
    // setParent hides a widget, so the kept view has to be shown again.
    kept->show();
    _styleTabs();
    return;
  }
  _showTab(_selected);
}

// Takes the label by value, so the coroutine owns a copy that outlasts the tap that started it.
// Without unsaved edits the tab is made anew, even if it is the one already shown.
QCoro::Task<> TabletOrderSettingsPage::onLabelChange(QString label) {
  QPointer<TabletOrderSettingsPage> self(this);
  if (!_hasUnsaved) {
    _showTab(label);
    co_return;
  }
  // Further taps while the dialog is open are dropped, so it cannot be stacked on itself.
  if (_asking) co_return;
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  _asking = true;
  const QVariant leave = co_await nav->showDialog(new SettingsPageUnsavedAlert, DialogOptions().named(QStringLiteral("SettingsPageUnsavedAlert")).dismissedWith(false));
  // The page may have been destroyed while the dialog was open, so no member is touched before
  // this check.
  if (!self) co_return;
  _asking = false;
  // Both CANCEL and a dismissal arrive as false and leave the flag and the view as they were.
  if (!leave.toBool()) co_return;
  _hasUnsaved = false;
  // The tab already shown keeps its view and its working copy.
  if (label != _selected) _showTab(label);
}

QWidget* TabletOrderSettingsPage::_getContent(const QString& label) {
  // Only the tab shown reports to the flag. A tab just replaced lives on until the next turn of
  // the event loop, and a report of its last edit may fall due meanwhile: it must not raise the
  // flag over the tab that took its place.
  const quint64 tab = ++_tabsMade;
  // If Mode was made as tab 4 and Device as tab 5, a late report from Mode finds 5 instead of 4
  // and is ignored.
  auto unsaved = [self = QPointer<TabletOrderSettingsPage>(this), tab](bool value) {
    if (self && self->_tabsMade == tab) self->setHasUnsaved(value);
  };
  if (label == QLatin1String("Mode")) {
    auto closed = [self = QPointer<TabletOrderSettingsPage>(this)] {
      if (!self) return;
      self->_tableChooserClosed = true;
      // The branded page lets the flag fall again a second later.
      if (self->_branded)
        Clock::instance().singleShot(1000, self, [self] {
          if (self) self->_tableChooserClosed = false;
        });
    };
    return new SettingsPageMode(unsaved, closed, _branded);
  }
  if (label == QLatin1String("General") && _branded) return new SettingsPageGeneral(unsaved);
  if (label == QLatin1String("Device")) return new SettingsPageDevice(unsaved, _branded);
  if (label == QLatin1String("About")) return new SettingsPageAbout;
  // Reached for an unknown label, and for "General" on the unbranded page; _showTab then leaves
  // the slot empty.
  return nullptr;
}

void TabletOrderSettingsPage::_showTab(const QString& label) {
  // Set first because _styleTabs reads it to decide which row is lit.
  _selected = label;
  if (_view) {
    _contentSlot->removeWidget(_view);
    _view->hide();
    _view->setParent(nullptr);
    _view->deleteLater();
  }
  // Making the new view raises `_tabsMade`, and from then on reports from the old one no longer
  // count. The view comes without a parent, and addWidget puts it under the content widget.
  _view = _getContent(label);
  if (_view) _contentSlot->addWidget(_view);
  _styleTabs();
}

void TabletOrderSettingsPage::_styleTabs() {
  const AppTheme theme = ThemeScope::current();
  for (QPushButton* row : _rows) {
    const bool on = row->text() == _selected;
    QPalette palette = row->palette();
    palette.setColor(QPalette::Button, on ? KitStyle::ink(theme, KitStyle::Ink::primary) : KitStyle::ink(theme, KitStyle::Ink::pageBackground));
    // Both roles get the same colour, so the row's fill looks the same whichever of them paints
    // the background.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    palette.setColor(QPalette::ButtonText,
                     on ? KitStyle::ink(theme, KitStyle::Ink::onPrimary) : KitStyle::ink(theme, KitStyle::Ink::primary));
    row->setPalette(palette);
  }
}

}  // namespace tablet

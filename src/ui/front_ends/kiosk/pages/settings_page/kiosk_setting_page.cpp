/*
 * Lays out the kiosk's staff settings as a title bar, a rail of tabs and a content area holding
 * one view at a time. The tab titles, fixed at construction from the device brand, tie it
 * together: build makes one rail button per title, and _makeView turns the selected title into its
 * view. _selected is the shared state; selectTab changes it, then _styleTabs recolours the rail
 * and _showView swaps the view. build can run again, since it first clears what an earlier run
 * made, and it leaves _selected alone so the same tab comes back.
 */
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_setting_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_payment_view.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_printer_view.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_terminal_view.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/magtek_connect_state.h"
#include "utils/log_categories.h"

namespace kiosk {
namespace {

// Goes by title and not by index, because the index of a tab depends on the device. The texts must
// match those in tabTitles exactly; any other title gives null. The view is made without a parent
// and gets one when _showView adds it to the layout.
QWidget* _makeView(const QString& title) {
  if (title == QLatin1String("Terminal")) return new TerminalView;
  if (title == QLatin1String("Printers")) return new PrinterView;
  if (title == QLatin1String("Payment")) return new PaymentView;
  if (title == QLatin1String("About")) return new AboutView;
  return nullptr;
}

// The selected tab's fill: the theme's dark primary, its second colour.
QColor _secondary() { return KitStyle::ink(KitStyle::Ink::primaryDark); }

}  // namespace

KioskSettingPage::KioskSettingPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskSettingPage");
  _tabs = tabTitles(LocalStorage::deviceBrand());
  shows({});
}

// The comparison is exact and case-sensitive. For "sunmi" the tabs are Terminal, Payment, About,
// so index 1 is Payment; for any other brand, an empty one included, index 1 is Printers.
QStringList KioskSettingPage::tabTitles(const QString& deviceBrand) {
  QStringList tabs{QStringLiteral("Terminal")};
  if (deviceBrand != QLatin1String("sunmi")) tabs << QStringLiteral("Printers");
  tabs << QStringLiteral("Payment") << QStringLiteral("About");
  return tabs;
}

// A stored branch that cannot be read must not keep staff out of the settings, so the exception is
// logged and the name stays empty. With no branch, an unreadable one or one without a name, the
// title reads "System Settings ()"; with a branch named Harbour it reads "System Settings
// (Harbour)".
QString KioskSettingPage::titleText() {
  QString name;
  try {
    if (const std::optional<Branch> branch = LocalStorage::branch()) name = branch->name.value_or(QString());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "kiosk settings: the stored branch does not read:" << e.what();
  }
  return QStringLiteral("System Settings (") + name + QLatin1Char(')');
}

void KioskSettingPage::build() {
  // A widget keeps its existing layout and refuses a second, so the old one has to go before the
  // new column is made. Deleting a layout does not delete the widgets in it; they are removed
  // separately below.
  delete layout();
  _view = nullptr;
  // The rows are about to be deleted with the rail, so their pointers are dropped first.
  _tabRows.clear();
  // Direct children only: each deletes its own descendants, and a recursive list would still hold
  // pointers to widgets already gone.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  const AppTheme theme = ThemeScope::current();
  setAutoFillBackground(true);
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The title bar.
  auto* bar = new QWidget(this);
  bar->setObjectName("KioskSettingTitleBar");
  bar->setFixedHeight(hi(80));
  bar->setAutoFillBackground(true);
  KitStyle::fill(bar, KitStyle::Ink::primary);
  auto* barLine = new QHBoxLayout(bar);
  barLine->setContentsMargins(wi(20), 0, wi(20), 0);
  IconButton::Options back;
  back.key = QStringLiteral("KioskSettingBack");
  back.svgPath = QStringLiteral("assets/icons/arrow_back.svg");
  back.size = hi(56);
  back.ink = KitStyle::Ink::onPrimary;
  back.onPressed = [this] {
    // The settings dialog goes with the replaced stack.
    if (Navigator* nav = Navigator::rootOf(this)) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
  };
  barLine->addWidget(new IconButton(back, bar));
  // Makes the title's space begin where the rail ends, at wi(300). With both scales at 1 the
  // margin is 20, the button 56 and this gap 224, which add up to 300.
  barLine->addSpacing(wi(300) - hi(56) - wi(20));
  auto* title = new QLabel(titleText(), bar);
  title->setObjectName("KioskSettingTitle");
  title->setFont(KitStyle::boldFont(theme, spi(24)));
  KitStyle::inkText(title, KitStyle::Ink::onPrimary);
  barLine->addWidget(title, 1, Qt::AlignCenter);
  column->addWidget(bar);

  // The rail and the view.
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  auto* rail = new QWidget(this);
  rail->setObjectName("KioskSettingRail");
  rail->setFixedWidth(wi(300));
  rail->setAutoFillBackground(true);
  KitStyle::fill(rail, KitStyle::Ink::pageBackground);
  auto* railColumn = new QVBoxLayout(rail);
  railColumn->setContentsMargins(0, 0, 0, hi(30));
  railColumn->setSpacing(0);
  // The rows are appended in the order of _tabs, so a row's index is also its tab's index;
  // _styleTabs and the click handler rely on this.
  for (int i = 0; i < _tabs.size(); ++i) {
    auto* row = new QPushButton(_tabs[i], rail);
    row->setObjectName(QStringLiteral("KioskSettingTab") + _tabs[i]);
    row->setFixedHeight(hi(70));
    row->setFont(KitStyle::boldFont(theme, spi(20)));
    row->setFocusPolicy(Qt::NoFocus);
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    row->setAutoFillBackground(true);
    // The index is captured by value, since the loop variable is gone by the time a row is
    // clicked.
    connect(row, &QPushButton::clicked, this, [this, i] { selectTab(i); });
    railColumn->addWidget(row);
    _tabRows.append(row);
  }
  railColumn->addStretch(1);
  auto* exit = new QPushButton(QStringLiteral("Exit"), rail);
  exit->setObjectName("KioskSettingExit");
  exit->setIcon(QIcon(IconProvider::svg(QStringLiteral("assets/icons/brelm_sign_out.svg"), QSize(hi(30), hi(30)),
                                        KitStyle::ink(theme, KitStyle::Ink::primary))));
  exit->setIconSize(QSize(hi(30), hi(30)));
  exit->setFont(KitStyle::boldFont(theme, spi(20)));
  exit->setFocusPolicy(Qt::NoFocus);
  exit->setFlat(true);
  KitStyle::flatButton(exit);
  QPalette exitPalette = exit->palette();
  exitPalette.setColor(QPalette::ButtonText, KitStyle::ink(theme, KitStyle::Ink::primary));
  exit->setPalette(exitPalette);
  connect(exit, &QPushButton::clicked, this, [this] { ExitWarningView::show(this); });
  railColumn->addWidget(exit, 0, Qt::AlignLeft);
  body->addWidget(rail);

  auto* content = new QWidget(this);
  content->setObjectName("KioskSettingContent");
  _content = new QVBoxLayout(content);
  _content->setContentsMargins(wi(28), hi(20), wi(28), hi(20));
  // The stretch factor gives the content all the width that the fixed rail leaves.
  body->addWidget(content, 1);
  column->addLayout(body, 1);
  // Both calls need what was just built: _styleTabs the rows, _showView the content layout.
  _styleTabs();
  _showView();
}

// The handler is set only when this page is itself the route's widget, so a route that merely
// contains the page keeps its own. It is set again at every show, which changes nothing.
void KioskSettingPage::showEvent(QShowEvent* event) {
  PageBase::showEvent(event);
  // The system back does nothing here: only the back and exit controls leave.
  if (Route* route = Navigator::routeOf(this); route && route->widget() == this) route->willPop = [] { return false; };
}

// An index outside the tabs is ignored and the current view stays. Selecting the tab already shown
// is not skipped: its view is made again from the stored values.
void KioskSettingPage::selectTab(int index) {
  if (index < 0 || index >= _tabs.size()) return;
  // Set before the two calls below, as both read it.
  _selected = index;
  // An open on-screen keyboard closes before the view changes.
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  _styleTabs();
  _showView();
}

// Recolours every row, so the one selected before loses its highlight without being remembered.
// The selected row has the dark fill with the light text; the others use that dark colour for
// their text on the page background.
void KioskSettingPage::_styleTabs() {
  const AppTheme theme = ThemeScope::current();
  for (int i = 0; i < _tabRows.size(); ++i) {
    QWidget* row = _tabRows[i];
    const bool on = i == _selected;
    QPalette palette = row->palette();
    palette.setColor(QPalette::Button, on ? _secondary() : KitStyle::ink(theme, KitStyle::Ink::pageBackground));
    // Gives both background roles the same colour, so the row looks the same whichever of them is
    // painted.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    palette.setColor(QPalette::ButtonText, on ? KitStyle::ink(theme, KitStyle::Ink::onPrimary) : _secondary());
    row->setPalette(palette);
    row->setProperty("selected", on);
  }
}

// Swaps the view in the content layout. The old one is taken out and hidden at once but deleted by
// the event loop, so a handler of that view that is still running does not lose its object.
void KioskSettingPage::_showView() {
  if (_view) {
    _content->removeWidget(_view);
    _view->hide();
    _view->setParent(nullptr);
    _view->deleteLater();
  }
  // value() gives an empty title for an index outside the list; _makeView then returns null and
  // the content area stays empty.
  _view = _makeView(_tabs.value(_selected));
  if (_view) _content->addWidget(_view);
}

}  // namespace kiosk

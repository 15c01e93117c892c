/*
 * Builds the frame, tab bar and footer once, then keeps a single tab widget alive in the content
 * slot and replaces it when another tab is chosen. Edits live in the shared held settings and not
 * in the tabs, which is why a tab can be destroyed on a switch. Control runs from the constructor
 * through a queued reset, which shows the first content, to a timer that fills in the branch name.
 * The destructor drops unsaved edits, but only for the page that the file-wide pointer names.
 */
#include "ui/front_ends/landscape/pages/terminal_page/terminal_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/pages/terminal_page/customization_setting/terminal_page_customization_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/device_setting/terminal_page_device_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/general_setting/terminal_page_general_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/payment_setting/terminal_page_payment_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/server_setting/terminal_page_server_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/solutions/terminal_page_solutions.h"
#include "ui/front_ends/landscape/pages/terminal_page/terminal_page_footer.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {
// The page whose edits the held settings hold: a page opened after it takes them over, so an
// older page that goes later leaves them alone.
TerminalPage* _editingTerminalPage = nullptr;
}  // namespace

// The order is the tab index: entry i labels button i and must match case i in _showTab, so entry
// 4 (serverSetting) goes with case 4. The list must also hold kTabCount entries, because
// _restyleTabs reads it by button index.
const QStringList& TerminalPage::tabKeys() {
  static const QStringList keys{
      "pos.terminalSettingPage.generalSetting.title",
      "pos.terminalSettingPage.generalSetting.customization.title",
      "pos.terminalSettingPage.deviceSetting.title",
      "pos.terminalSettingPage.paymentSetting.title",
      "pos.terminalSettingPage.serverSetting.title",
      "pos.terminalSettingPage.printerSetting.title",
      "pos.terminalSettingPage.solutions.title",
  };
  return keys;
}

TerminalPage::TerminalPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TerminalPage");
  _editingTerminalPage = this;
  // Held weakly: the page does not keep the settings alive, so each use locks the pointer and does
  // nothing when they are gone.
  _settings = PosTerminalSettings::read();
  _body = new QWidget;
  _body->setObjectName("TerminalPageBody");
  auto* column = new QVBoxLayout(_body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _tabBar = new QWidget(_body);
  _tabBar->setObjectName("TerminalPageTabBar");
  _tabBar->setAttribute(Qt::WA_StyledBackground, true);
  auto* bar = new QHBoxLayout(_tabBar);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  for (int i = 0; i < kTabCount; ++i) {
    auto* tab = new QPushButton(_tabBar);
    tab->setObjectName("TerminalPageTab" + QString::number(i));
    tab->setFlat(true);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    connect(tab, &QPushButton::clicked, this, [this, i] { selectTab(i); });
    bar->addWidget(tab, 1);
    _tabs.append(tab);
  }
  column->addWidget(_tabBar);
  auto* slot = new QWidget(_body);
  slot->setObjectName("TerminalPageTabContent");
  _contentSlot = new QVBoxLayout(slot);
  _contentSlot->setContentsMargins(0, 0, 0, 0);
  column->addWidget(slot, 1);
  _footer = new TerminalPageFooter(_body);
  column->addWidget(_footer);
  _frame = new PosMainContent({.body = _body, .key = "TerminalPageFrame"}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  shows({});
  // The tab bar alone until the held settings are the stored ones again.
  QPointer<TerminalPage> self(this);
  QMetaObject::invokeMethod(this, [self] {
    if (self) self->_resetFromStorage();
  }, Qt::QueuedConnection);
}

// The child widgets still exist while this body runs, since QWidget deletes them afterwards, so
// the text rows have to be cancelled here before the held values are dropped.
TerminalPage::~TerminalPage() {
  if (_editingTerminalPage != this) return;
  _editingTerminalPage = nullptr;
  // Whatever was not saved goes with the page.
  TerminalPageTextInput::cancelAll();
  if (const std::shared_ptr<PosTerminalSettings> settings = _settings.lock()) {
    // A destructor is noexcept by default, so an exception leaving it would end the program; it is
    // logged instead.
    try {
      settings->discardEdits();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "terminal settings: the unsaved values were not dropped:" << e.what();
    }
  }
}

void TerminalPage::_resetFromStorage() {
  const std::shared_ptr<PosTerminalSettings> settings = _settings.lock();
  if (!settings) return;
  // Must come before _showTab, so that the first tab is built when the held settings are the
  // stored ones again.
  settings->discardEdits();
  _reset = true;
  _showTab();
  QPointer<TerminalPage> self(this);
  Clock::instance().singleShot(kBranchFillInMs, this, [self] {
    if (self) self->_fillInBranchName();
  });
}

void TerminalPage::_fillInBranchName() {
  const std::shared_ptr<PosTerminalSettings> settings = _settings.lock();
  // A name that is already held is left alone, so nothing entered or stored before is replaced.
  if (!settings || !settings->state().generalSetting.general.branchName.isEmpty()) return;
  const std::optional<Branch> branch = LocalStorage::branch();
  const QString name = branch ? branch->name.value_or(QString()) : QString();
  // Only the branch name goes to storage at once; what else the held record has is not stored.
  std::optional<PosTerminalSetting> stored;
  try {
    stored = LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "terminal settings: the stored record does not read:" << e.what();
  }
  // The stored record is the base where there is one. If the stored terminal name is A and the
  // held one has been changed to B by now, A is written together with the branch name and B stays
  // only in the held settings. The held record serves as the base when no stored one could be
  // read.
  PosTerminalSetting base = stored.value_or(settings->state());
  base = base.copyWith([&](PosTerminalSetting& s) { s.generalSetting.general.branchName = name; });
  if (!LocalStorage::setPosTerminalSetting(base)) LocalStorage::logNotStored(LocalStorage::Keys::posTerminalSetting);
  // The held record gets the same name, otherwise a later Save would write its empty branch name
  // over the one just stored.
  settings->setGeneralSettingGeneral(settings->state().generalSetting.general.copyWith(
      [&](PosTerminalGeneralSettingGeneral& g) { g.branchName = name; }));
}

// Choosing the current tab again does nothing, so its widget is not rebuilt. Before the reset only
// the index and the tab bar change: a tap on tab 3 in that time sets _current to 3, and
// _resetFromStorage then opens tab 3 as the first content.
void TerminalPage::selectTab(int index) {
  if (index < 0 || index >= kTabCount || index == _current) return;
  _current = index;
  _restyleTabs();
  if (_reset) _showTab();
}

void TerminalPage::_showTab() {
  // What the old tab's rows still hold back is reported before they go.
  TerminalPageTextInput::flushAll();
  if (_content) {
    // deleteLater keeps the old widget alive until control is back in the event loop, so it is
    // taken out of the layout and hidden first; otherwise old and new content would share the
    // slot.
    _contentSlot->removeWidget(_content);
    _content->hide();
    _content->deleteLater();
  }
  QWidget* tab = nullptr;
  switch (_current) {
    case 0: tab = new TerminalPageGeneralSetting; break;
    case 1: tab = new TerminalPageCustomizationSetting; break;
    case 2: tab = new TerminalPageDeviceSetting; break;
    case 3: tab = new TerminalPagePaymentSetting; break;
    case 4: tab = new TerminalPageServerSetting; break;
    case 5: tab = new TerminalPageLocalPrinterSetting; break;
    // selectTab keeps _current within 0 to 6, so the default case stands for index 6.
    default: tab = new TerminalPageSolutions; break;
  }
  _content = tab;
  // The tab was made without a parent; adding it to the layout gives it the slot widget as parent
  // and owner.
  _contentSlot->addWidget(tab);
}

// Changes the existing buttons in place and never touches the content slot, so it can run on a tab
// change as well as on each build().
void TerminalPage::_restyleTabs() {
  const AppTheme theme = ThemeScope::current();
  _tabBar->setFixedHeight(hi(kTabBarHeight));
  KitStyle::frame(_tabBar, {.fill = KitStyle::Ink::primary});
  for (int i = 0; i < _tabs.size(); ++i) {
    QPushButton* tab = _tabs[i];
    const bool selected = i == _current;
    tab->setText(i18n(tabKeys()[i]));
    tab->setFixedHeight(hi(kTabBarHeight));
    tab->setFont(selected ? KitStyle::boldFont(theme, spi(30)) : KitStyle::font(theme, spi(30)));
    // The chosen tab white with the primary text; the others show the bar through them.
    KitStyle::frame(tab, {.fill = selected ? std::optional(KitStyle::Ink::cardFill) : std::nullopt,
                          .text = selected ? KitStyle::Ink::primary : KitStyle::Ink::onPrimary});
  }
}

}  // namespace landscape

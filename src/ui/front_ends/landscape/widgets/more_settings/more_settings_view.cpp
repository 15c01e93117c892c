/*
 * Shows a panel of shortcuts to other pages and takes a press through its checks to the page. A
 * press starts onClicked as a coroutine, which finds the entry in the table, stops in demo mode
 * where the page needs the store server, asks for a passcode if the entry has a right, starts
 * releasing the order and pushes the route. Each of these paths closes the panel through a shared
 * flag. _build lays the entries out for the current width and theme, and _place sizes the band and
 * the closing area under it with the same row arithmetic.
 */
#include "ui/front_ends/landscape/widgets/more_settings/more_settings_view.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "providers/summary_report_provider/summary_report.h"
#include "services/staff_service/staff_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Closing means setting the shared toggle to false. A std::exception is swallowed here, so a press
// that has done its work does not fail on this last step.
void _closeMoreSettingsPanel() {
  try {
    AppWideProviders::flag(AppWideProviders::toggleMoreSettings)->setState(false);
  } catch (const std::exception&) {
  }
}

// Starts releasing the order on screen; the page opens whether or not the server answers.
void _moreSettingsUnlock() {
  // The task is handed to spawn and not awaited; the try covers what is thrown while the provider
  // is read and the call is made.
  try {
    spawn(TakingOrder::read()->unsubscribeFromOrder(false), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "more settings: the order could not be released:" << e.what();
  }
}

bool _moreSettingsSignedIn() {
  try {
    return StaffService::read()->state().has_value();
  } catch (const std::exception&) {
    // A failed lookup counts as nobody signed in.
    return false;
  }
}

}  // namespace

const QList<MoreSettingEntry>& moreSettingEntries() {
  using S = MoreSetting;
  using P = StaffPermission;
  // The list is static, so the entry pointer that onClicked holds stays valid while it waits for a
  // dialog. The order here is the order in the grid, and std::nullopt as the right opens a page
  // without asking for a passcode.
  static const QList<MoreSettingEntry> entries = {
      {S::giftCard, "giftCard", "giftCard", P::cardOrder, "/card-order-hub", 62148},
      {S::customer, "customer", "customer", P::customerInfo, "/customer", 62333},
      {S::payout, "payout", "payout", P::payout, "/payout", 62149},
      {S::summary, "summary", "summary", P::accessSummary, "/summary", 62315},
      {S::closeout, "closeout", "closeout", P::closeOutAccess, "/closeout", 62323},
      {S::backOffice, "backOffice", "pos.backOffice", std::nullopt, "/backOffice", 62419},
      {S::help, "help", "help", std::nullopt, "/help", 62446},
      {S::terminal, "terminal", "terminal", P::terminalSetting, "/terminal", 62372},
      {S::transactions, "transactions", "transactions", P::viewTransactions, "/cc-transaction", 62165},
  };
  return entries;
}

// The arguments are taken by value because the coroutine goes on after the press has returned. The
// navigator is a QPointer since it may be destroyed during a wait.
QCoro::Task<> MoreSettingsView::onClicked(QPointer<Navigator> navigator, MoreSetting value) {
  const MoreSettingEntry* entry = nullptr;
  for (const MoreSettingEntry& e : moreSettingEntries())
    if (e.value == value) entry = &e;
  if (!entry || !navigator) {
    _closeMoreSettingsPanel();
    co_return;
  }
  // A demo terminal has no store server: the pages whose figures and records the store keeps
  // (summary, payouts, close-out, card transactions, customers, gift cards, the back office) say
  // so instead of failing to load; the terminal settings and the help work as they do anywhere.
  if (LocalStorage::isDemoMode() && value != MoreSetting::terminal && value != MoreSetting::help) {
    // The panel closes before the message is shown, and the return afterwards skips the passcode,
    // the release of the order and the route.
    _closeMoreSettingsPanel();
    QVariantMap words;
    words.insert(QStringLiteral("name"), i18n(entry->labelKey));
    const QString told = i18n(QStringLiteral("moreSettings.needsStoreServer"), words);
    QWidget* context = navigator.data();
    co_await InfoAlert::show(context, told);
    co_return;
  }
  bool granted = true;
  // For the gift card with nobody signed in, checkCurrentStaff becomes false; the other entries
  // with a right pass true.
  if (entry->right) {
    // The gift-card entry tests the signed-in staff member only when somebody is signed in.
    const bool checkCurrent = value == MoreSetting::giftCard ? _moreSettingsSignedIn() : true;
    PosStaffPasscode::Options ask;
    ask.permissions.append(*entry->right);
    ask.checkCurrentStaff = checkCurrent;
    ask.skipPopup = false;
    const std::optional<Staff> staff = co_await PosStaffPasscode::open(navigator, std::move(ask), true);
    // No staff member returned means no access: the page is not opened and the order is not
    // released.
    granted = staff.has_value();
  }
  // The navigator is tested again because the passcode wait may have outlived it.
  if (granted && navigator) {
    // The stored phone number is cleared before the customer page opens; a failure here does not
    // keep the page from opening.
    if (value == MoreSetting::customer) {
      try {
        AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)
            ->setCustomerPhoneNumber(std::nullopt);
      } catch (const std::exception&) {
      }
    }
    // The filters are reset before the summary is pushed, and a failure is logged while the page
    // still opens.
    if (value == MoreSetting::summary) {
      try {
        SummaryReport::resetFilters();
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "more settings: the summary filters could not be reset:" << e.what();
      }
    }
    _moreSettingsUnlock();
    navigator->pushRoute(LandscapePosRouter::byPath(entry->route));
  }
  _closeMoreSettingsPanel();
}

MoreSettingsView::MoreSettingsView(QWidget* parent) : QFrame(parent) {
  setObjectName("MoreSettingsView");
  _band = new QWidget(this);
  _band->setObjectName("MoreSettingsBand");
  KitStyle::frame(_band, {.fill = KitStyle::Ink::primaryLight});
  auto* shadow = new QGraphicsDropShadowEffect(_band);
  shadow->setBlurRadius(12);
  shadow->setOffset(0, 3);
  shadow->setColor(KitStyle::ink(KitStyle::Ink::raisedShadow));
  _band->setGraphicsEffect(shadow);
  auto* rest = new QPushButton(this);
  rest->setObjectName("MoreSettingsClose");
  rest->setFlat(true);
  rest->setFocusPolicy(Qt::NoFocus);
  KitStyle::flatButton(rest);
  connect(rest, &QPushButton::clicked, this, [] { _closeMoreSettingsPanel(); });
  _rest = rest;
  // Both callbacks rebuild the whole grid, because its labels are translated and its icons
  // coloured at build time.
  ScreenWatch::follow(this, {}, [this] { _build(); }, [this] { _build(); });
  _build();
}

void MoreSettingsView::_build() {
  // Only direct children are deleted here: each button deletes its own badge and label, and a
  // recursive search would list those too and delete them twice.
  qDeleteAll(_band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  // A widget that still has a layout does not accept another, so the old grid must go before the
  // new one is made.
  delete _band->layout();
  const AppTheme theme = ThemeScope::current();
  // The shadow effect belongs to the band and outlasts the rebuild, so its colour has to be
  // renewed by hand.
  if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(_band->graphicsEffect()))
    shadow->setColor(KitStyle::ink(theme, KitStyle::Ink::raisedShadow));
  auto* grid = new QGridLayout(_band);
  grid->setContentsMargins(16, 16, 16, 16);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(12);
  // The 32 is the grid's left and right margin and the 8 its spacing. Before the first resize the
  // width can be too small for one entry; the minimum of 1 avoids a division by zero below.
  const int perRow = std::max(1, (width() - 32) / (kEntryWidth + 8));
  const QList<MoreSettingEntry>& entries = moreSettingEntries();
  // Rounds up: nine entries at four per row give (9 + 3) / 4 = 3 rows.
  const int rows = (int(entries.size()) + perRow - 1) / perRow;
  for (int i = 0; i < entries.size(); ++i) {
    const MoreSettingEntry& entry = entries[i];
    auto* button = new QPushButton(_band);
    button->setObjectName("MoreSettings_" + entry.name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(kEntryWidth);
    KitStyle::flatButton(button);
    auto* column = new QVBoxLayout(button);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    auto* badge = new QLabel(button);
    badge->setFixedSize(50, 50);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(
        IconProvider::instance().glyph(entry.glyph, 25, KitStyle::ink(theme, KitStyle::Ink::onPrimary), devicePixelRatioF()));
    KitStyle::swatch(badge, [](const AppTheme& t) { return KitStyle::ink(t, KitStyle::Ink::primaryDark); }, 25);
    // Badge and label let the mouse through, so a tap on either reaches the button beneath.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* label = new QLabel(i18n(entry.labelKey), button);
    label->setObjectName("MoreSettingsLabel_" + entry.name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(KitStyle::font(theme, 14, QFont::Medium));
    KitStyle::inkText(label, KitStyle::Ink::primaryDark);
    label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    column->addWidget(label);
    button->setFixedHeight(kEntryHeight);
    const MoreSetting value = entry.value;
    // The value is copied, and the navigator is looked up at the moment of the press.
    connect(button, &QPushButton::clicked, this, [this, value] {
      spawn(onClicked(QPointer<Navigator>(Navigator::of(this)), value), nullptr);
    });
    // The last row is centred as the others are.
    const int row = i / perRow;
    // Each entry spans two grid columns, so a row can shift by half an entry. With nine entries at
    // four per row the last row holds 9 - 8 = 1, its offset is 3, and it takes columns 3 and 4 of
    // 0 to 7, the middle.
    const int inRow = row == rows - 1 ? int(entries.size()) - row * perRow : perRow;
    const int offset = (perRow - inRow);  // half-cells of room before the row's first entry
    grid->addWidget(button, row, offset + 2 * (i % perRow), 1, 2, Qt::AlignHCenter);
  }
  _place();
}

void MoreSettingsView::_place() {
  // The band holds its rows of entries; the rest of the page below it closes the panel.
  const int perRow = std::max(1, (width() - 32) / (kEntryWidth + 8));
  // Must give the same rows as _build, or the band's height would not fit its grid.
  const int rows = (int(moreSettingEntries().size()) + perRow - 1) / perRow;
  // Adds the top and bottom margins of 16, the rows and the gaps of 12 between them, so three rows
  // have 24 of gaps. The band is never taller than the panel.
  const int h = std::min(height(), 32 + rows * kEntryHeight + (rows - 1) * 12);
  _band->setGeometry(0, 0, width(), h);
  // The closing area takes what is left below the band and shrinks to nothing when the band fills
  // the panel.
  _rest->setGeometry(0, h, width(), std::max(0, height() - h));
}

void MoreSettingsView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The number of entries per row depends on the width alone, so a change of height needs new
  // geometry but no new buttons.
  if (event->oldSize().width() != event->size().width()) _build();
  else _place();
}

}  // namespace landscape

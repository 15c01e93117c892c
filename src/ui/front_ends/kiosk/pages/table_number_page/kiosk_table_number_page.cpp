/*
 * Collects the tracker number and, on confirm, stores it and moves the order on towards payment.
 * Pad keys go through onKey into _number, and _showNumber paints that value into the field label.
 * Confirm is a guarded action in two steps: its work sends the number, picks the road and settles
 * a cash order, then the accepted step opens the page for that road, with _road carrying the
 * result from one to the other. The number and the action outlive a rebuild, while the label and
 * buttons are made again by build().
 */
#include "ui/front_ends/kiosk/pages/table_number_page/kiosk_table_number_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/language/language_code.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_checkout.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_pages/guest/tracker_number.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_page.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_keyboard.h"

namespace kiosk {
KioskTableNumberPage::KioskTableNumberPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskTableNumberPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  GuardedAction::Options confirm;
  confirm.name = QStringLiteral("KioskTableNumberPageConfirm");
  confirm.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // Copied before the first await, so the number sent is the one shown at the tap, whatever is
    // typed while the store answers.
    const QString number = _number.text();
    std::shared_ptr<OrderService> orders = OrderService::read();
    // A number the store refuses is simply not kept; a store that cannot be reached stops here.
    if (!number.isEmpty()) co_await orders->trackingNumber(number);
    // The guest may have left during the await. This check has to stand before the write to _road,
    // which is a member of the page.
    if (run.pageGone()) co_return ActionAnswer::dropped();
    // Kept in a member rather than a local because the accepted step is a separate coroutine and
    // needs the same answer.
    _road = payRoad();
    // Other roads have their own page to finish on, so nothing more is done here; cash has to be
    // settled before the page is left.
    if (_road != PayRoad::cash) co_return ActionAnswer::accepted();
    // Cash at the counter: the order goes to the kitchen (or is held), is printed and let go.
    const bool done = co_await payAtCounter();
    co_return ActionAnswer::of(done, i18n(kSendFailedKey));
  };
  confirm.onAccepted = [this]() -> QCoro::Task<> {
    openPayRoad(Navigator::of(this), _road);
    co_return;
  };
  _confirm = new GuardedAction(this, confirm);
  shows({DataService::providerName, LanguageCode::providerName});
}

void KioskTableNumberPage::build() {
  clearPage(this);
  // The label belonged to the page content just cleared. The pointer stays null until the new
  // label exists, so _showNumber cannot write to the old one.
  _field = nullptr;
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addStretch(1);
  column->addWidget(kit::label({.key = QStringLiteral("KioskTableNumberPageTitle"), .text = i18n(QStringLiteral("guest.tracker.title")),
                                .size = 56, .weight = QFont::Bold, .ink = KitStyle::Ink::primary},
                               this));
  column->addSpacing(hi(40));
  column->addWidget(guest::trackerPicture(QStringLiteral("KioskTableNumberPagePicture"), wi(300), this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));

  auto* field = new KioskPanel({.fill = KitStyle::Ink::pageBackground, .border = KitStyle::Ink::outline, .borderWidth = wi(2),
                                .radius = ri(20)},
                               this);
  field->setObjectName("KioskTableNumberPageField");
  field->setFixedSize(wi(600), hi(120));
  auto* fieldRow = new QHBoxLayout(field);
  fieldRow->setContentsMargins(wi(20), 0, wi(20), 0);
  _field = new QLabel(field);
  _field->setObjectName("KioskTableNumberPageNumber");
  _field->setAlignment(Qt::AlignCenter);
  fieldRow->addWidget(_field);
  column->addWidget(field, 0, Qt::AlignHCenter);
  // Must follow the creation of the label, since _showNumber returns at once on a null field. It
  // also brings back digits typed before a rebuild.
  _showNumber();
  column->addSpacing(hi(40));

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(40));
  buttons->addStretch(1);
  Button::Options back = kioskButton(QStringLiteral("KioskTableNumberPageBack"), i18n(QStringLiteral("back")),
      KioskLook::plain, {.width = 300, .height = 100, .fontSize = 36, .radius = 12, .elevation = 2});
  back.onPressed = [this] {
    // Back is ignored while confirm runs, so the page is not popped from under the work that is
    // still using it.
    if (_confirm->isRunning()) return;
    if (Navigator* nav = Navigator::of(this)) nav->pop();
  };
  buttons->addWidget(new Button(back, this));
  Button::Options ok = kioskButton(QStringLiteral("KioskTableNumberPageConfirm"), i18n(QStringLiteral("confirm")),
      KioskLook::primary, {.width = 300, .height = 100, .fontSize = 36, .radius = 12, .elevation = 2});
  ok.onPressed = [] {};  // the guarded action runs it
  auto* confirm = new Button(ok, this);
  // The button is new with each build but the action is made once in the constructor, so it has to
  // be attached again here; otherwise a tap would only reach the empty handler above.
  _confirm->attach(confirm);
  buttons->addWidget(confirm);
  buttons->addStretch(1);
  column->addLayout(buttons);
  column->addStretch(1);

  auto* band = new QWidget(this);
  band->setObjectName("KioskTableNumberPagePad");
  KitStyle::fill(band, KitStyle::Ink::pageBackground);
  band->setFixedHeight(hi(400));
  auto* bandColumn = new QVBoxLayout(band);
  bandColumn->setContentsMargins(0, 0, 0, 0);
  bandColumn->addWidget(new NumberKeyPad([this](const VirtualNumberKey& key) { onKey(key); }, band));
  column->addWidget(band);
}

// Backspace is passed on as the word "back"; a key with text is fed in one character at a time.
// Any other key leaves the number alone and merely repaints it.
void KioskTableNumberPage::onKey(const VirtualNumberKey& key) {
  if (key.isAction(VirtualNumberKeyAction::backspace)) {
    _number.key(u"back");
  } else if (key.isString()) {
    const QString digits = *key.text;
    // A text of "00" counts as two separate digits. The first refused character ends the loop, so
    // what was accepted before it stays.
    for (const QChar c : digits)
      if (!_number.key(QStringView(&c, 1))) break;
  }
  _showNumber();
}

// One label serves as both hint and number, so text, font and ink are set in both branches.
// Otherwise the hint would keep the large bold look of the number once the last digit is removed.
void KioskTableNumberPage::_showNumber() {
  if (!_field) return;
  const AppTheme theme = ThemeScope::current();
  if (_number.text().isEmpty()) {
    _field->setText(i18n(QStringLiteral("guest.tracker.number")));
    _field->setFont(KitStyle::font(theme, spi(40)));
    KitStyle::inkText(_field, KitStyle::Ink::hintText);
  } else {
    _field->setText(_number.text());
    _field->setFont(KitStyle::boldFont(theme, spi(60)));
    KitStyle::inkText(_field, KitStyle::Ink::text);
  }
}

}  // namespace kiosk

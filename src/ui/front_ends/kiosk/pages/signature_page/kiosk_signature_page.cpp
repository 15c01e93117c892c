#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_page.h"
#include "ui/runtime/status_alert.h"
#include "providers/order_provider/order_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/http/log/log_service.h"
#include "services/print_service/print_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_input_name_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_widgets/signature_pad.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/spawn.h"

namespace kiosk {

KioskSignaturePage::KioskSignaturePage(double tipAmount, QWidget* parent) : PageBase(parent), _tip(tipAmount) {
  setObjectName("KioskSignaturePage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // The pad lives as long as the page; the builds move it into their layout.
  _pad = new SignaturePad;
  _pad->setObjectName("KioskSignaturePagePad");
  GuardedAction::Options confirm;
  confirm.name = QStringLiteral("KioskSignaturePageConfirm");
  confirm.mask = false;  // the page shows its own progress
  confirm.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    if (_pad->isEmpty()) {
      // Nothing to sign yet is no failure: a short word in the middle of the screen.
      LoadingWidget::showMessage(i18n(QStringLiteral("kiosk.signature.signName")), kSignNameToastMs, LoadingWidget::Position::center);
      co_return ActionAnswer::dropped();
    }
    if (kioskNeedsGuestName()) {
      (void)co_await askKioskGuestName(this);
      if (run.pageGone()) co_return ActionAnswer::dropped();
    }
    const QString signature = QString::fromLatin1(_pad->toCroppedPng().toBase64());
    // The transaction is recorded with what the terminal returned; the drawn signature, kept
    // with the approval first, follows it.
    const OrderSession::PaidCardSale sale = co_await OrderSession::read()->completeCardSale(std::nullopt, signature);
    if (run.pageGone()) co_return ActionAnswer::dropped();
    const bool completed = KioskCreditCardPage::paymentRecorded(sale.paid);
    // Paid, but the kitchen did not take the order: the guest is told so before the receipt.
    _kitchenRefused = sale.kitchenRefused();
    if (!completed) {
      _failed = true;
      co_return ActionAnswer::accepted();
    }
    co_return ActionAnswer::accepted();
  };
  confirm.onAccepted = [this]() -> QCoro::Task<> {
    if (_failed) {
      co_await _notRecorded();
      co_return;
    }
    if (_kitchenRefused) {
      QPointer<KioskSignaturePage> self(this);
      co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [] {
        return kioskCreditCardPageWarningDialog(i18n(OrderSession::paidKitchenRefused), std::nullopt);
      });
      if (!self) co_return;
    }
    if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/receipt")));
  };
  _confirm = new GuardedAction(this, confirm);
  connect(_confirm, &GuardedAction::runningChanged, this, [this] { build(); });
  shows({OrderService::providerName, LanguageCode::providerName});
}

void KioskSignaturePage::build() {
  // The pad (and its strokes) survives the rebuild.
  _pad->setParent(nullptr);
  clearPage(this);
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  const double total = kioskCardTotal(order, _tip);
  _pad->setPen(KitStyle::ink(KitStyle::Ink::primaryDark), kPenWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addStretch(1);
  column->addWidget(new TopTotalView(total, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskSignaturePageTitle"), i18n(QStringLiteral("kiosk.signature.pleaseSign")),
                                      KitStyle::boldFont(theme, spi(42)), KitStyle::Ink::text, this));
  column->addSpacing(hi(30));
  auto* area = new QWidget(this);
  area->setObjectName("KioskSignaturePageArea");
  area->setFixedSize(wi(1000), hi(500));
  auto* areaColumn = new QVBoxLayout(area);
  areaColumn->setContentsMargins(wi(50), hi(40), wi(50), 0);
  areaColumn->setSpacing(0);
  auto* padBack = new KioskPanel({.fill = KitStyle::Ink::tagFill, .border = std::nullopt, .borderWidth = 0, .radius = ri(8)}, area);
  padBack->setFixedWidth(wi(800));
  auto* padLayout = new QVBoxLayout(padBack);
  padLayout->setContentsMargins(0, 0, 0, 0);
  padLayout->addWidget(_pad);
  _pad->show();
  areaColumn->addWidget(padBack, 1, Qt::AlignHCenter);
  auto* bottom = new QHBoxLayout;
  Button::Options clear;
  clear.key = QStringLiteral("KioskSignaturePageClear");
  auto* glyph = new IconLabel(AppIcons::backspaceOutlined, spi(50), KitStyle::ink(KitStyle::Ink::primary));
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  clear.child = glyph;
  clear.noBorder = true;
  clear.elevation = 0;
  clear.backgroundInk = KitStyle::Ink::pageBackground;
  clear.onPressed = [this] {
    if (!_confirm->isRunning()) _pad->clear();
  };
  bottom->addWidget(new Button(clear, area));
  bottom->addStretch(1);
  areaColumn->addLayout(bottom);
  auto* line = new QWidget(area);
  line->setObjectName("KioskSignaturePageLine");
  line->setFixedHeight(hi(5));
  KitStyle::fill(line, KitStyle::Ink::primary);
  auto* lineRow = new QHBoxLayout;
  lineRow->setContentsMargins(wi(-10), 0, wi(-10), 0);
  lineRow->addWidget(line);
  areaColumn->addLayout(lineRow);
  column->addWidget(area, 0, Qt::AlignHCenter);
  column->addSpacing(hi(20));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskSignaturePageAgreement"), i18n(QStringLiteral("kiosk.signature.agreement")),
                                      KitStyle::boldFont(theme, spi(18)), KitStyle::Ink::primary, this));
  column->addSpacing(hi(30));
  if (_confirm->isRunning() || _failed) {
    auto* ring = new SpinnerRing(this, [] { return wi(80); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(8); });
    ring->setObjectName("KioskSignaturePageProgress");
    ring->setFixedSize(wi(543), hi(80));
    column->addWidget(ring, 0, Qt::AlignHCenter);
  } else {
    Button::Options ok = kioskButton(QStringLiteral("KioskSignaturePageConfirm"), i18n(QStringLiteral("kiosk.signature.confirmPay")),
        KioskLook::primary, {.width = 543, .height = 80, .fontSize = 36, .radius = 12, .elevation = 2});
    ok.onPressed = [] {};  // the guarded action runs it
    auto* button = new Button(ok, this);
    _confirm->attach(button);
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  column->addSpacing(hi(30));
  column->addWidget(new PoweredByBrelmPOS(this), 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(new BottomAd(this));
}

QCoro::Task<> KioskSignaturePage::_notRecorded() {
  QPointer<KioskSignaturePage> self(this);
  LogService::info(QStringLiteral("kiosk card approved but not recorded at signature, the guest is sent to the cashier"));
  // The slip and the panel carry the number the guest shows at the counter.
  const QString number = co_await kioskNumberForCounter();
  if (!self) co_return;
  const Order::Ptr order = OrderService::read()->state();
  if (order) {
    // The printout carries the number the guest is given.
    Order numbered = *order;
    if (numbered.orderNumber.isEmpty()) numbered.orderNumber = number;
    try {
      co_await PrintService::printOrder(numbered);
    } catch (const std::exception& e) {
      LogService::info(QStringLiteral("kiosk print failed: ") + QString::fromUtf8(e.what()));
    }
    if (!self) co_return;
    // The staff read on the slip that the card was charged.
    co_await kioskPrintCounterSlip(number);
    if (!self) co_return;
  }
  spawn(showPortraitKioskExclusiveDialog(dialogNavigatorKey(),
                                         [number] {
                                           return kioskCashierDialog({.key = QStringLiteral("KioskSignaturePageNotRecorded"),
                                                                      .number = number,
                                                                      .messageKey = QStringLiteral("kiosk.creditCard.seeCashier"),
                                                                      .titleKey = CardSale::kNotRecordedKey});
                                         }),
        this, [self](QVariant result) {
          if (!self || !result.toBool()) return;
          const std::shared_ptr<OrderSession> session = OrderSession::read();
          spawn(session->leaveOrder(OrderService::read()->state(), Road::cashFallBack), session.get());
          if (Navigator* nav = Navigator::of(self)) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
        });
}

}  // namespace kiosk

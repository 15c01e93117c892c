#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "providers/order_provider/order_session.h"
#include "services/http/log/log_service.h"
#include "services/print_service/print_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/card_sale.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_input_name_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_widgets/signature_pad.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/spawn.h"

namespace kiosk {
namespace {

using KitStyle::Ink;

// The signing area, 1000 × 500: the pad on its grey panel, "clear" under it at the left, the
// line to sign on across the bottom.
QWidget* signingArea(guest::SignaturePage& page) {
  auto* area = new QWidget(&page);
  area->setObjectName("KioskSignaturePageArea");
  area->setFixedSize(wi(1000), hi(500));
  kit::Column inArea(area, {50, 40, 50, 0});
  auto* padBack = new KioskPanel({.fill = Ink::tagFill, .border = std::nullopt, .borderWidth = 0, .radius = ri(8)}, area);
  padBack->setFixedWidth(wi(800));
  auto* padLayout = new QVBoxLayout(padBack);
  padLayout->setContentsMargins(0, 0, 0, 0);
  padLayout->addWidget(page.pad());
  inArea.add(padBack, Qt::AlignHCenter, 1);
  Button::Options clear;
  clear.key = QStringLiteral("KioskSignaturePageClear");
  auto* glyph = new IconLabel(AppIcons::backspaceOutlined, spi(50), KitStyle::ink(Ink::primary));
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  clear.child = glyph;
  clear.noBorder = true;
  clear.elevation = 0;
  clear.backgroundInk = Ink::pageBackground;
  clear.onPressed = [&page] { page.clearPad(); };
  inArea.add(new Button(clear, area), Qt::AlignLeft);
  auto* line = new QWidget(area);
  line->setObjectName("KioskSignaturePageLine");
  line->setFixedHeight(hi(5));
  KitStyle::fill(line, Ink::primary);
  auto* lineRow = new QHBoxLayout;
  lineRow->setContentsMargins(wi(-10), 0, wi(-10), 0);
  lineRow->addWidget(line);
  inArea.layout()->addLayout(lineRow);
  return area;
}

// Sends the guest to the cashier with the order's number: the order and the counter slip print
// first (the staff read on the slip that the card was charged); "ok" lets the order go and
// returns to the start.
QCoro::Task<> toTheCashier(guest::SignaturePage& page) {
  QPointer<guest::SignaturePage> self(&page);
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
        self.data(), [self](QVariant result) {
          if (!self || !result.toBool()) return;
          const std::shared_ptr<OrderSession> session = OrderSession::read();
          spawn(session->leaveOrder(OrderService::read()->state(), Road::cashFallBack), session.get());
          if (Navigator* nav = Navigator::of(self)) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
        });
}

guest::SignaturePage::Options kioskSignature(double tip) {
  guest::SignaturePage::Options o;
  o.name = QStringLiteral("KioskSignaturePage");
  o.fill = Ink::pageBackground;
  o.penWidth = KioskSignaturePage::kPenWidth;
  o.penInk = Ink::primaryDark;
  o.actionName = QStringLiteral("KioskSignaturePageConfirm");
  o.mask = false;  // the page shows its own progress
  o.askAt = LoadingWidget::Position::center;
  o.askMs = KioskSignaturePage::kSignNameToastMs;
  // The transaction is recorded with what the terminal returned; the drawn signature, kept with
  // the approval first, follows it.
  o.image = guest::SignaturePage::Image::strokes;
  o.upload = guest::SignaturePage::Upload::afterRecord;
  o.beforeRecord = [](guest::SignaturePage& page) -> QCoro::Task<bool> {
    if (!kioskNeedsGuestName()) co_return true;
    QPointer<guest::SignaturePage> self(&page);
    (void)co_await askKioskGuestName(&page);
    co_return self != nullptr;
  };
  // Paid, but the kitchen did not take the order: the guest is told so before the receipt.
  o.kitchenRefused = [](guest::SignaturePage&) -> QCoro::Task<> {
    co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [] {
      return kioskCreditCardPageWarningDialog(i18n(OrderSession::paidKitchenRefused), std::nullopt);
    });
  };
  o.notRecorded = toTheCashier;
  o.follows = {OrderService::providerName, LanguageCode::providerName};
  o.rows = [tip](kit::Column& column, guest::SignaturePage& page) {
    column.add(new TopAd(&page), {})
        .stretch()
        .add(new TopTotalView(kioskCardTotal(OrderService::read()->state(), tip), &page))
        .gap(40)
        .text({.key = QStringLiteral("KioskSignaturePageTitle"), .text = i18n(QStringLiteral("guest.signature.pleaseSign")),
               .size = 42, .weight = QFont::Bold})
        .gap(30)
        .add(signingArea(page))
        .gap(20)
        .text({.key = QStringLiteral("KioskSignaturePageAgreement"), .text = i18n(QStringLiteral("guest.signature.agreement")),
               .size = 18, .weight = QFont::Bold, .ink = Ink::primary})
        .gap(30);
    if (page.confirmAction()->isRunning() || page.failed()) {
      auto* ring = new SpinnerRing(&page, [] { return wi(80); }, [] { return KitStyle::ink(Ink::primary); }, [] { return wi(8); });
      ring->setObjectName("KioskSignaturePageProgress");
      ring->setFixedSize(wi(543), hi(80));
      column.add(ring);
    } else {
      column.add(page.confirmButton(QStringLiteral("KioskSignaturePageConfirm"), i18n(QStringLiteral("guest.signature.confirmPay")),
                                    kit::Look::primaryDark, {.width = 543, .height = 80, .fontSize = 36, .radius = 12}, &page));
    }
    column.gap(30).add(new PoweredByBrelmPOS(&page)).stretch().add(new BottomAd(&page), {});
  };
  return o;
}

}  // namespace

KioskSignaturePage::KioskSignaturePage(double tipAmount, QWidget* parent) : guest::SignaturePage(kioskSignature(tipAmount), parent) {
  // The progress ring takes the confirm button's place while the confirmation runs.
  connect(confirmAction(), &GuardedAction::runningChanged, this, [this] { build(); });
}

}  // namespace kiosk

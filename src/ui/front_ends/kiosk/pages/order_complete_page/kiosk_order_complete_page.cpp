#include "ui/front_ends/kiosk/pages/order_complete_page/kiosk_order_complete_page.h"

#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/asset_paths.h"
#include "providers/language/language_code.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/http/log/log_service.h"
#include "providers/order_provider/order_session.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_pages/start_language.h"
#include "utils/async/spawn.h"

namespace kiosk {
namespace {

Button* completeDoneButton(const QString& key, std::function<void()> onTap, QWidget* parent) {
  Button::Options done;
  done.key = key;
  done.text = i18n(QStringLiteral("done"));
  done.fontSize = spi(40);
  done.width = wi(400);
  done.height = hi(100);
  done.radius = ri(12);
  done.elevation = 2;
  done.backgroundInk = KitStyle::Ink::primary;
  done.borderInk = KitStyle::Ink::primary;
  done.textInk = KitStyle::Ink::onPrimary;
  done.onPressed = std::move(onTap);
  return new Button(done, parent);
}

// Lets the order go without waiting; the answer is not used.
void completeUnlock() {
  const std::shared_ptr<OrderSession> session = OrderSession::read();
  spawn(session->leaveOrder(OrderService::read()->state(), Road::completed), session.get());
}

void completeBackToStart(QWidget* page) {
  if (Navigator* nav = Navigator::of(page)) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
}

void completeToEnglish() { backToStartLanguage(); }

}  // namespace

KioskOrderCompletePage::KioskOrderCompletePage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskOrderCompletePage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  _timer = Clock::instance().singleShot(kDismissMs, this, [this] {
    LogService::info(kDismissLog);
    if (!Navigator::of(this)) return;
    completeUnlock();
    completeBackToStart(this);
  });
  shows({LanguageCode::providerName});
}

KioskOrderCompletePage::~KioskOrderCompletePage() { _timer.cancel(); }

void KioskOrderCompletePage::build() {
  clearPage(this);
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addStretch(1);
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskOrderCompletePageAllSet"), i18n(QStringLiteral("kiosk.orderComplete.allSet")),
                            KitStyle::boldFont(theme, spi(80)), KitStyle::Ink::primary, this));
  column->addSpacing(hi(30));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskOrderCompletePageTitle"), i18n(QStringLiteral("kiosk.orderComplete.ccCompleteTitle")),
                            KitStyle::font(theme, spi(40)), KitStyle::Ink::text, this));
  column->addSpacing(hi(40));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskOrderCompletePageCaption"), i18n(QStringLiteral("kiosk.orderComplete.orderNumber")),
                            KitStyle::font(theme, spi(36)), KitStyle::Ink::secondaryText, this));
  column->addSpacing(hi(20));
  auto* card = new KioskPanel({.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::outline, .borderWidth = 0, .radius = ri(30)}, this);
  card->setObjectName("KioskOrderCompletePageCard");
  card->setFixedSize(wi(640), hi(400));
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->addWidget(kioskCentredLabel(QStringLiteral("KioskOrderCompletePageNumber"), order ? order->orderNumber : QString(),
                                KitStyle::boldFont(theme, spi(160)), KitStyle::Ink::primary, card));
  column->addWidget(card, 0, Qt::AlignHCenter);
  column->addSpacing(hi(50));
  column->addWidget(completeDoneButton(QStringLiteral("KioskOrderCompletePageDone"), [this] { _doneClick(); }, this), 0, Qt::AlignHCenter);
  column->addSpacing(int(ScreenUtil::screenHeight() * 0.07));
  column->addWidget(new PoweredByBrelmPOS(this), 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(new BottomAd(this));
}

void KioskOrderCompletePage::_doneClick() {
  _timer.cancel();
  completeUnlock();
  completeBackToStart(this);
  completeToEnglish();
}

KioskCashOrderCompletePage::KioskCashOrderCompletePage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskCashOrderCompletePage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({OrderService::providerName, LanguageCode::providerName});
}

void KioskCashOrderCompletePage::build() {
  clearPage(this);
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  const double discount = SurchargeDiscountNotifier::read()->state().cashDiscountAmount;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addStretch(1);
  column->addWidget(new TopTotalView((order ? order->totalAmount : 0) - discount, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskCashOrderCompletePageWarning"), i18n(QStringLiteral("kiosk.cashComplete.completeWarning")),
                            KitStyle::boldFont(theme, spi(44)), KitStyle::Ink::text, this));
  column->addSpacing(hi(40));
  auto* slip = new QLabel(this);
  slip->setObjectName("KioskCashOrderCompletePageSlip");
  slip->setFixedSize(wi(624), hi(524));
  const QString picture = AssetPaths::path(kSlipPicture);
  if (QFile::exists(picture)) slip->setPixmap(QPixmap(picture).scaled(slip->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  slip->setAlignment(Qt::AlignCenter);
  auto* slipLayout = new QVBoxLayout(slip);
  auto* box = new KioskPanel({.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::outline, .borderWidth = wi(2), .radius = ri(12)}, slip);
  box->setFixedSize(wi(280), hi(160));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setSpacing(0);
  boxColumn->addWidget(kioskCentredLabel(QStringLiteral("KioskCashOrderCompletePageCaption"), i18n(QStringLiteral("kiosk.cashComplete.orderNumber")),
                               KitStyle::font(theme, spi(26)), KitStyle::Ink::text, box));
  boxColumn->addWidget(kioskCentredLabel(QStringLiteral("KioskCashOrderCompletePageNumber"), order ? order->orderNumber : QString(),
                               KitStyle::boldFont(theme, spi(60)), KitStyle::Ink::secondaryText, box));
  slipLayout->addWidget(box, 0, Qt::AlignCenter);
  column->addWidget(slip, 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));
  column->addWidget(completeDoneButton(QStringLiteral("KioskCashOrderCompletePageDone"), [this] { _doneClick(); }, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(30));
  column->addWidget(new PoweredByBrelmPOS(this), 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(new BottomAd(this));
}

void KioskCashOrderCompletePage::_doneClick() {
  completeBackToStart(this);
  completeUnlock();
  completeToEnglish();
}

}  // namespace kiosk

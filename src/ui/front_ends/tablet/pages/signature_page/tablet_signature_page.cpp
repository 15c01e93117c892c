#include "ui/front_ends/tablet/pages/signature_page/tablet_signature_page.h"
#include "ui/runtime/status_alert.h"
#include "providers/order_provider/order_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "hooks/use_keyboard_visible.h"
#include "platform/firebase_analytics_utils.h"
#include "models/store/data/data.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_printer.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/front_ends/tablet/widgets/page_text/page_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/signature_image.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace tablet {
TabletOrderSignaturePage::TabletOrderSignaturePage(std::optional<double> tips, QWidget* parent)
    : PageBase(parent), _tips(tips) {
  setObjectName("TabletOrderSignaturePage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  _pad = new SignaturePad(this);
  _pad->setPen(_pad->penColor(), kPenWidth);
  _pad->growIn(0, 500);
  GuardedAction::Options done;
  done.name = QStringLiteral("TabletOrderSignatureDone");
  done.work = [this](GuardedRun& run) { return _complete(run); };
  done.onAccepted = [this]() -> QCoro::Task<> {
    if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/receipt")));
    co_return;
  };
  done.maskType = AlertSink::MaskType::black;
  _action = new GuardedAction(this, done);
  spawn(FirebaseAnalyticsUtils::logScreenView(QStringLiteral("SignaturePage")), this);
  shows({OrderService::providerName});
  connect(useKeyboardVisible(this), &KeyboardVisibility::changed, this, [this] { build(); });
}

TabletOrderSignaturePage::~TabletOrderSignaturePage() {
  if (Debouncer::isPending(kDoneTag)) {
    Debouncer::cancel(kDoneTag);
    LoadingWidget::dismiss();
  }
}

double TabletOrderSignaturePage::amountPaid() const {
  // What the card pays for this order with its tip, as the card page showed it and the sale
  // charged it (this order's own card fee, whichever page came before).
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr order = orders ? orders->state() : nullptr;
  if (!order) return 0.0;
  const std::shared_ptr<const Data> data = DataService::storeData();
  const qint64 tip = CardSale::centsOf(_tips.value_or(0.0));
  return CardSale::dollarsOf(
      CardSale::chargeOf(*order, std::nullopt, tip, data ? data->tipsSetting : std::nullopt).amountCents());
}

void TabletOrderSignaturePage::build() {
  // The pad and its strokes stay; everything else is laid out again.
  _pad->setParent(this);
  delete layout();
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child != _pad) delete child;

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondarySimpleHeader(i18n(QStringLiteral("kiosk.signature.title")), this));

  auto* content = new QWidget(this);
  content->setObjectName("SignaturePageContent");
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(wi(300), hi(60), wi(300), hi(20));
  rows->setSpacing(hi(24));
  rows->addWidget(pageLine(QStringLiteral("SignaturePageAmount"),
                        i18n(QStringLiteral("kiosk.creditCard.total"),
                             {{QStringLiteral("args"), MathUtils::currencyFormat(amountPaid())}}),
                        64, QFont::Bold, KitStyle::Ink::primaryDark, content));
  rows->addWidget(pageLine(QStringLiteral("SignaturePageSignHere"), i18n(QStringLiteral("kiosk.signature.signHere")), 44,
                        QFont::Normal, KitStyle::Ink::text, content));

  // The signing area: the pad, the clear icon at its lower left, the line to sign on.
  auto* area = new QWidget(content);
  area->setObjectName("SignaturePageArea");
  area->setFixedHeight(hi(410));
  auto* areaColumn = new QVBoxLayout(area);
  areaColumn->setContentsMargins(0, 0, 0, 0);
  areaColumn->setSpacing(0);
  _pad->setParent(area);
  _pad->setFixedSize(ScreenUtil::screenWidth() - wi(600), hi(360));
  areaColumn->addWidget(_pad, 0, Qt::AlignHCenter);
  auto* rule = new QWidget(area);
  rule->setObjectName("SignaturePageLine");
  rule->setFixedHeight(2);
  KitStyle::fill(rule, KitStyle::Ink::mutedText);
  areaColumn->addWidget(rule);
  auto* clear = new IconButton({.key = QStringLiteral("SignaturePageClear"),
                                .glyph = DialogCard::kCloseGlyph,
                                .size = spi(60),
                                .ink = KitStyle::Ink::mutedText,
                                .onPressed = [pad = _pad] {
                                  if (pad) pad->clear();
                                }},
                               area);
  areaColumn->addWidget(clear, 0, Qt::AlignLeft);
  rows->addWidget(area);
  rows->addWidget(pageLine(QStringLiteral("SignaturePageAgreement"), i18n(QStringLiteral("kiosk.signature.agreement")), 28,
                        QFont::Normal, KitStyle::Ink::mutedText, content));
  rows->addStretch(1);
  column->addWidget(content, 1);

  // The footer, while the on-screen keyboard is hidden.
  if (!useKeyboardVisible(this)->visible()) {
    auto* footer = new QWidget(this);
    footer->setObjectName("SignaturePageFooter");
    auto* bar = new QHBoxLayout(footer);
    bar->setContentsMargins(wi(60), hi(20), wi(60), hi(40));
    bar->addStretch(1);
    auto* doneButton = new Button({.key = QStringLiteral("SignaturePageDone"),
                                   .height = hi(100),
                                   .width = wi(342),
                                   .onPressed = [this] { donePressed(); },
                                   .radius = ri(12),
                                   .elevation = 0,
                                   .text = i18n(QStringLiteral("kiosk.signature.done")),
                                   .fontSize = spi(36),
                                   .backgroundInk = KitStyle::Ink::primary,
                                   .borderInk = KitStyle::Ink::primary,
                                   .textInk = KitStyle::Ink::onPrimary},
                                  footer);
    bar->addWidget(doneButton);
    column->addWidget(footer);
  }
}

void TabletOrderSignaturePage::donePressed() {
  if (_action->isRunning()) return;
  LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
  Debouncer::debounce(kDoneTag, kDoneDebounceMs, this, [this] { _onDone(); });
}

void TabletOrderSignaturePage::_onDone() {
  // A page the tablet has left (its route gone while Done waited) only takes its mask away.
  Route* route = Navigator::routeOf(this);
  if (!route || !route->isActive()) {
    LoadingWidget::dismiss();
    return;
  }
  if (!_pad || _pad->isEmpty()) {
    // Nothing is sent without a signature; the toast takes the mask's place.
    LoadingWidget::dismiss();
    LoadingWidget::showMessage(i18n(QStringLiteral("kiosk.signature.signName")), 3000, LoadingWidget::Position::top);
    return;
  }
  LoadingWidget::dismiss();
  _action->trigger();
}

QCoro::Task<ActionAnswer> TabletOrderSignaturePage::_complete(GuardedRun& run) {
  const QByteArray png = signaturePngTransparent(*_pad);
  if (png.isEmpty()) co_return ActionAnswer::refused(i18n(QStringLiteral("kiosk.signature.signName")));
  const QString signature = QString::fromLatin1(png.toBase64());
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  const OrderSession::PaidCardSale sale = co_await OrderSession::read()->completeCardSale(signature);
  if (run.pageGone()) co_return ActionAnswer::dropped();
  // Paid, but the kitchen did not take the order: the guest is told to tell a server.
  if (sale.kitchenRefused()) spawn(FailedAlert::showOnTopLevel(i18n(OrderSession::paidKitchenRefused)), nullptr);
  if (sale.paid) co_return ActionAnswer::accepted();
  // The card was charged: the approval stays in the journal and goes to the store server again;
  // the receipt prints and the guest is sent to the counter with the order number, not to pay.
  LogService::info(QStringLiteral("card payment approved but not completed; the approval is kept to be sent again"));
  Cash::showApprovedKept(this);
  co_return ActionAnswer::dropped();
}

}  // namespace tablet

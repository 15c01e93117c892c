#include "ui/front_ends/tablet/pages/signature_page/tablet_signature_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "hooks/use_keyboard_visible.h"
#include "models/store/data/data.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/order_provider/order_session.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/card_sale.h"
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

using KitStyle::Ink;

// The signing area, 410 high: the pad, the line to sign on just below it, the clear icon at its
// lower left.
QWidget* signingArea(guest::SignaturePage& page, QWidget* parent) {
  auto* area = new QWidget(parent);
  area->setObjectName("SignaturePageArea");
  area->setFixedHeight(hi(410));
  kit::Column inArea(area);
  page.pad()->setFixedSize(ScreenUtil::screenWidth() - wi(600), hi(360));
  inArea.add(page.pad());
  auto* rule = new QWidget(area);
  rule->setObjectName("SignaturePageLine");
  rule->setFixedHeight(2);
  KitStyle::fill(rule, Ink::mutedText);
  inArea.add(rule, {});
  inArea.add(new IconButton({.key = QStringLiteral("SignaturePageClear"),
                             .glyph = DialogCard::kCloseGlyph,
                             .size = spi(60),
                             .ink = Ink::mutedText,
                             .onPressed = [&page] { page.clearPad(); }},
                            area),
             Qt::AlignLeft);
  return area;
}

guest::SignaturePage::Options tabletSignature(std::optional<double> tips, TabletOrderSignaturePage* self) {
  guest::SignaturePage::Options o;
  o.name = QStringLiteral("TabletOrderSignaturePage");
  o.fill = Ink::cardFill;
  o.penWidth = TabletOrderSignaturePage::kPenWidth;
  o.growInMs = 500;
  o.actionName = QStringLiteral("TabletOrderSignatureDone");
  o.askAt = LoadingWidget::Position::top;
  o.image = guest::SignaturePage::Image::wholePad;
  o.upload = guest::SignaturePage::Upload::withRecord;
  // Paid, but the kitchen did not take the order: the guest is told to tell a server.
  o.kitchenRefused = [](guest::SignaturePage&) -> QCoro::Task<> {
    spawn(FailedAlert::showOnTopLevel(i18n(OrderSession::paidKitchenRefused)), nullptr);
    co_return;
  };
  // The card was charged: the approval stays in the journal and goes to the store server again;
  // the receipt prints and the guest is sent to the counter with the order number, not to pay.
  o.notRecorded = [](guest::SignaturePage& page) -> QCoro::Task<> {
    LogService::info(QStringLiteral("card payment approved but not completed; the approval is kept to be sent again"));
    Cash::showApprovedKept(&page);
    co_return;
  };
  o.follows = {OrderService::providerName};
  o.rows = [tips, self](kit::Column& column, guest::SignaturePage& page) {
    column.add(new SecondarySimpleHeader(i18n(QStringLiteral("guest.signature.title")), &page), {});
    auto* content = new QWidget(&page);
    content->setObjectName("SignaturePageContent");
    kit::Column rows(content, {300, 60, 300, 20});
    rows.layout()->setSpacing(hi(24));
    rows.text({.key = QStringLiteral("SignaturePageAmount"),
               .text = i18n(QStringLiteral("guest.signature.total"),
                            {{QStringLiteral("args"), MathUtils::currencyFormat(TabletOrderSignaturePage::amountPaid(tips))}}),
               .size = 64, .weight = QFont::Bold, .ink = Ink::primaryDark})
        .text({.key = QStringLiteral("SignaturePageSignHere"), .text = i18n(QStringLiteral("guest.signature.signHere")), .size = 44})
        .add(signingArea(page, content), {})
        .text({.key = QStringLiteral("SignaturePageAgreement"), .text = i18n(QStringLiteral("guest.signature.agreement")), .size = 28,
               .ink = Ink::mutedText})
        .stretch();
    column.add(content, {}, 1);
    // The footer, while the on-screen keyboard is hidden.
    if (useKeyboardVisible(&page)->visible()) return;
    auto* footer = new QWidget(&page);
    footer->setObjectName("SignaturePageFooter");
    auto* bar = new QHBoxLayout(footer);
    bar->setContentsMargins(wi(60), hi(20), wi(60), hi(40));
    bar->addStretch(1);
    Button::Options done = kit::button(QStringLiteral("SignaturePageDone"), i18n(QStringLiteral("guest.signature.done")),
                                       kit::Look::primary, {.width = 342, .height = 100, .fontSize = 36, .radius = 12, .elevation = 0});
    done.onPressed = [self] { self->donePressed(); };
    bar->addWidget(new Button(done, footer));
    column.add(footer, {});
  };
  return o;
}

}  // namespace

TabletOrderSignaturePage::TabletOrderSignaturePage(std::optional<double> tips, QWidget* parent)
    : guest::SignaturePage(tabletSignature(tips, this), parent), _tips(tips) {
  spawn(FirebaseAnalyticsUtils::logScreenView(QStringLiteral("SignaturePage")), this);
  connect(useKeyboardVisible(this), &KeyboardVisibility::changed, this, [this] { build(); });
}

TabletOrderSignaturePage::~TabletOrderSignaturePage() {
  if (Debouncer::isPending(kDoneTag)) {
    Debouncer::cancel(kDoneTag);
    LoadingWidget::dismiss();
  }
}

double TabletOrderSignaturePage::amountPaid(std::optional<double> tips) {
  // What the card pays for this order with its tip, as the card page showed it and the sale
  // charged it (this order's own card fee, whichever page came before).
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr order = orders ? orders->state() : nullptr;
  if (!order) return 0.0;
  const std::shared_ptr<const Data> data = DataService::storeData();
  const qint64 tip = CardSale::centsOf(tips.value_or(0.0));
  return CardSale::dollarsOf(
      CardSale::chargeOf(*order, std::nullopt, tip, data ? data->tipsSetting : std::nullopt).amountCents());
}

void TabletOrderSignaturePage::donePressed() {
  if (confirmAction()->isRunning()) return;
  LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
  Debouncer::debounce(kDoneTag, kDoneDebounceMs, this, [this] { _onDone(); });
}

void TabletOrderSignaturePage::_onDone() {
  // A page the tablet has left (its route gone while Done waited) only takes its mask away.
  LoadingWidget::dismiss();
  Route* route = Navigator::routeOf(this);
  if (!route || !route->isActive()) return;
  // An empty pad asks for a signature in the mask's place; otherwise the guarded run completes.
  confirm();
}

}  // namespace tablet

#include "ui/front_ends/tablet/pages/receipt_page/tablet_receipt_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/language/language_code.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/front_ends/tablet/widgets/page_text/page_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"

namespace tablet {
namespace {

// Whether the store offers a receipt kind, by the self-order setting's one rule.
bool _offers(const Data* data, qint64 code) { return data && data->selfOrderSetting && data->selfOrderSetting->offersReceiptOption(code); }

}  // namespace

TabletOrderReceiptPage::TabletOrderReceiptPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TabletOrderReceiptPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  GuardedAction::Options print;
  print.name = QStringLiteral("TabletOrderReceiptPrint");
  print.mask = false;
  print.work = [](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    const std::shared_ptr<OrderService> orders = OrderService::read();
    const Order::Ptr order = orders ? orders->state() : nullptr;
    if (!order) co_return ActionAnswer::refused(QStringLiteral("There is no order to print."));
    // The printer works on in the background; the card payment's journal keeps the receipt
    // until a printer took it.
    const std::shared_ptr<PaymentService> payments = PaymentService::read();
    spawn(payments->printReceipt(order), payments.get());
    co_return ActionAnswer::accepted();
  };
  print.onAccepted = [this]() -> QCoro::Task<> {
    if (Navigator* nav = Navigator::of(this)) nav->pushRoute(TabletOrderRouter::orderComplete(QStringLiteral("print"), std::nullopt));
    LogService::info(QStringLiteral("go to thank you page"));
    co_return;
  };
  _print = new GuardedAction(this, print);
  spawn(FirebaseAnalyticsUtils::logScreenView(QStringLiteral("ReceiptPage")), this);
  shows({OrderService::providerName, DataService::providerName, LanguageCode::providerName});
}

QList<TabletOrderReceiptPage::Choice> TabletOrderReceiptPage::choicesOf(const Data* data) {
  QList<Choice> out;
  if (_offers(data, ReceiptOption::text)) out.append(Choice::text);
  if (_offers(data, ReceiptOption::email)) out.append(Choice::email);
  if (_offers(data, ReceiptOption::print)) out.append(Choice::print);
  out.append(Choice::none);
  return out;
}

QString TabletOrderReceiptPage::billAmount(double amount) { return QString::number(amount, 'f', 2); }

void TabletOrderReceiptPage::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondarySimpleHeader(i18n(QStringLiteral("kiosk.receipt.title")), this));

  const std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr order = orders ? orders->state() : nullptr;
  auto* body = new QVBoxLayout;
  body->setContentsMargins(wi(100), 0, wi(100), 0);
  body->setSpacing(hi(30));
  body->addStretch(1);
  body->addWidget(pageLine(QStringLiteral("ReceiptPageType"), i18n(QStringLiteral("kiosk.receipt.receiptType")), 48,
                               QFont::Normal, KitStyle::Ink::secondaryText, this));
  body->addWidget(pageLine(QStringLiteral("ReceiptPageOrderNo"),
                               i18n(QStringLiteral("kiosk.receipt.orderNo"),
                                    {{QStringLiteral("args"), order ? order->orderNumber : QString()}}),
                               72, QFont::Bold, KitStyle::Ink::primary, this));
  body->addWidget(pageLine(QStringLiteral("ReceiptPageBillAmount"),
                               i18n(QStringLiteral("kiosk.receipt.billAmount"),
                                    {{QStringLiteral("args"), billAmount(order ? order->totalAmount : 0.0)}}),
                               36, QFont::Normal, KitStyle::Ink::secondaryText, this));
  body->addSpacing(hi(30));

  // The choices, two to a row.
  auto* choices = new QWidget(this);
  choices->setObjectName("ReceiptPageChoices");
  choices->setFixedSize(wi(724), hi(500));
  auto* grid = new QGridLayout(choices);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(wi(40));
  grid->setVerticalSpacing(hi(40));
  grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  const std::shared_ptr<const Data> data = DataService::storeData();
  const QList<Choice> offered = choicesOf(data.get());
  for (int i = 0; i < offered.size(); ++i) {
    const Choice choice = offered[i];
    const bool none = choice == Choice::none;
    const QString key = choice == Choice::text    ? QStringLiteral("ReceiptPageText")
                        : choice == Choice::email ? QStringLiteral("ReceiptPageEmail")
                        : choice == Choice::print ? QStringLiteral("ReceiptPagePrint")
                                                  : QStringLiteral("ReceiptPageNoReceipt");
    const QString text = choice == Choice::text    ? QStringLiteral("kiosk.receipt.text")
                         : choice == Choice::email ? QStringLiteral("kiosk.receipt.email")
                         : choice == Choice::print ? QStringLiteral("kiosk.receipt.print")
                                                   : QStringLiteral("kiosk.receipt.noReceipt");
    auto* button = new Button({.key = key,
                               .height = hi(100),
                               .width = wi(342),
                               .onPressed = [this, choice] { _choose(choice); },
                               .radius = ri(12),
                               .elevation = 0,
                               .text = i18n(text),
                               .fontSize = spi(36),
                               .backgroundInk = none ? KitStyle::Ink::mutedText : KitStyle::Ink::primary,
                               .borderInk = none ? KitStyle::Ink::mutedText : KitStyle::Ink::primary,
                               .textInk = KitStyle::Ink::onPrimary},
                              choices);
    if (choice == Choice::print) _print->attach(button);
    grid->addWidget(button, i / 2, i % 2);
  }
  body->addWidget(choices, 0, Qt::AlignHCenter);
  body->addStretch(1);
  column->addLayout(body, 1);
}

void TabletOrderReceiptPage::_choose(Choice choice) {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // One choice at a time: a second tap after the first had pushed its page does nothing.
  if (Route* mine = Navigator::routeOf(this); !mine || !mine->isCurrent()) return;
  switch (choice) {
    case Choice::text:
      nav->pushRoute(RouteSettings::named(QStringLiteral("/receipt-text")));
      LogService::info(QStringLiteral("go to text receipt page"));
      break;
    case Choice::email:
      nav->pushRoute(RouteSettings::named(QStringLiteral("/receipt-email")));
      LogService::info(QStringLiteral("go to email receipt page"));
      break;
    case Choice::print:
      break;  // the guarded print action
    case Choice::none:
      nav->pushRoute(RouteSettings::named(QStringLiteral("/order-complete")));
      LogService::info(QStringLiteral("no print receipt and go to thank you page"));
      break;
  }
}

}  // namespace tablet

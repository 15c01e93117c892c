#include "ui/front_ends/tablet/pages/order_complete_page/tablet_order_complete_page.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/front_ends/tablet/widgets/page_text/page_text.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

namespace tablet {
TabletOrderOrderCompletePage::TabletOrderOrderCompletePage(std::optional<QString> title, std::optional<QString> destination,
                                                           QWidget* parent)
    : PageBase(parent), _title(std::move(title)), _destination(std::move(destination)) {
  setObjectName("TabletOrderOrderCompletePage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  QPointer<TabletOrderOrderCompletePage> self(this);
  _timer = Clock::instance().singleShot(kReturnMs, this, [self] {
    // Only while this page is still on the stack.
    Route* route = self ? Navigator::routeOf(self) : nullptr;
    if (!route || !route->isActive()) return;
    LogService::info(QStringLiteral("dismiss on thank you page after 5 seconds"));
    if (Navigator* nav = Navigator::of(self)) nav->replaceAll({RouteSettings::named(QStringLiteral("TabletOrderHomeRoute"))});
  });
  shows({OrderService::providerName, LanguageCode::providerName});
}

TabletOrderOrderCompletePage::~TabletOrderOrderCompletePage() { _timer.cancel(); }

QString TabletOrderOrderCompletePage::receiptLine() const {
  if (_title == QLatin1String("print")) return i18n(QStringLiteral("kiosk.orderComplete.print"));
  if (_title == QLatin1String("sent"))
    return i18n(QStringLiteral("kiosk.orderComplete.sent"), {{QStringLiteral("address"), _destination.value_or(QString())}});
  return {};
}

void TabletOrderOrderCompletePage::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondarySimpleHeader(i18n(QStringLiteral("kiosk.orderComplete.title")), this));
  auto* body = new QVBoxLayout;
  body->setContentsMargins(wi(100), 0, wi(100), 0);
  body->setSpacing(hi(20));
  body->addStretch(1);
  body->addWidget(pageLine(QStringLiteral("OrderCompletePageReceiptLine"), receiptLine(), 48, QFont::Normal,
                                KitStyle::Ink::secondaryText, this));
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const QString number = orders && orders->state() ? orders->state()->orderNumber : QString();
  body->addWidget(pageLine(QStringLiteral("OrderCompletePageOrderNo"),
                                i18n(QStringLiteral("kiosk.receipt.orderNo"), {{QStringLiteral("args"), number}}), 72,
                                QFont::Bold, KitStyle::Ink::primary, this));
  body->addSpacing(hi(80));
  auto* smile = new QLabel(this);
  smile->setObjectName("OrderCompletePageSmile");
  const int side = wi(300);
  smile->setPixmap(IconProvider::svg(kSmile, QSize(side, side), KitStyle::ink(KitStyle::Ink::primary),
                                     devicePixelRatioF()));
  smile->setFixedSize(side, side);
  body->addWidget(smile, 0, Qt::AlignHCenter);
  body->addSpacing(hi(50));
  body->addWidget(pageLine(QStringLiteral("OrderCompletePageThankYou"), i18n(QStringLiteral("kiosk.orderComplete.thankYou")),
                                72, QFont::Bold, KitStyle::Ink::primaryDark, this));
  body->addStretch(1);
  column->addLayout(body, 1);
}

}  // namespace tablet

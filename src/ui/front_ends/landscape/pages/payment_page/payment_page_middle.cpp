#include "ui/front_ends/landscape/pages/payment_page/payment_page_middle.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/menu/discount_surcharge.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Glyphs of the icon set for the column's buttons.
constexpr char32_t kPaymentActionPrint = 0xf2d5;
constexpr char32_t kPaymentActionSplit = 0xf34c;
constexpr char32_t kPaymentActionUndoSplit = 0xe00f;
constexpr char32_t kPaymentActionDiscount = 0xf31e;
constexpr char32_t kPaymentActionSurcharge = 0xf3a5;
constexpr char32_t kPaymentActionTip = 0xf2c5;
constexpr char32_t kPaymentActionTaxExempt = 0xf313;
constexpr char32_t kPaymentActionPromotion = 0xe00e;

}  // namespace

PaymentPageMiddle::PaymentPageMiddle(std::shared_ptr<SplitOrderList> splitOrders, Order order, Refresh refresh,
                                     QWidget* parent)
    : QWidget(parent), _splitOrders(std::move(splitOrders)), _order(std::move(order)), _refresh(std::move(refresh)) {
  setObjectName("PaymentPageMiddle");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#PaymentPageMiddle { background: white; }");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("PaymentPageMiddleScroller");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(scroll);
  content->setObjectName("PaymentPageMiddleContent");
  content->setAttribute(Qt::WA_StyledBackground);
  content->setStyleSheet("#PaymentPageMiddleContent { background: white; }");
  _column = new QVBoxLayout(content);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);
  scroll->setWidget(content);
  outer->addWidget(scroll);
  _build();
  if (_splitOrders) connect(_splitOrders.get(), &StateHolder::changed, this, [this] { _syncUndoSplit(); });
}

void PaymentPageMiddle::_build() {
  const bool demo = LocalStorage::isDemoMode();
  _buildButton(kPaymentActionPrint, "printCheck", [this] { return doPrint(); }, false);
  if (!demo && !(_order.paidAmount > 0)) _buildButton(kPaymentActionSplit, "split", [this] { return doSplit(); }, false);
  if (!demo) {
    // Shown and hidden with the split-order list, between redraws of the page.
    _buildButton(kPaymentActionUndoSplit, "undoSplit", [this] { return doCombine(); }, false);
    _buildButton(kPaymentActionDiscount, "discount", [this] { return doDiscount(); }, true);
    _buildButton(kPaymentActionSurcharge, "surcharge", [this] { return doSurcharge(); }, false);
    _buildButton(kPaymentActionTip, "addTip", [this] { return doTip(); }, false);
    _buildButton(kPaymentActionTaxExempt, "taxExempt", [this] { return doTaxExempt(); }, false);
    _buildButton(kPaymentActionPromotion, "promoCode", [this] { return doPromotion(); }, true);
  }
  _column->addStretch(1);
  _syncUndoSplit();
}

void PaymentPageMiddle::_buildButton(char32_t icon, const QString& key, std::function<QCoro::Task<>()> action,
                                     bool partialPayGuard) {
  QPointer<PaymentPageMiddle> self(this);
  auto* button = new BrelmIconTextButton({.key = "paymentAction_" + key,
                                          .icon = icon,
                                          .onPressed = [self, key, action, partialPayGuard] {
                                            if (self) spawn(self->_run(key, action, partialPayGuard), self.data());
                                          },
                                          .iconFontSize = 24,
                                          .text = i18n(key),
                                          .textFontSize = 12,
                                          .fontWeight = QFont::Medium,
                                          .spacing = 4,
                                          .backgroundColor = Qt::white,
                                          .width = kWidth,
                                          .height = int(kButtonHeight + 0.5),
                                          .borderRadius = 0,
                                          .borderWidth = 0});
  _column->addWidget(button);
  auto* line = new QWidget;
  line->setObjectName("paymentActionDivider_" + key);
  line->setFixedHeight(1);
  line->setAttribute(Qt::WA_StyledBackground);
  line->setStyleSheet(QStringLiteral("background: %1;")
                          .arg(KitStyle::css(AppTheme::color(ThemeScope::current().colorScheme.surfaceContainer))));
  _column->addWidget(line);
  if (key == QLatin1String("undoSplit")) {
    _undoSplit = button;
    _undoSplitLine = line;
  }
  _keys.append(key);
}

void PaymentPageMiddle::_syncUndoSplit() {
  if (!_undoSplit) return;
  const bool shown = _splitOrders && _splitOrders->state().size() >= 2;
  _undoSplit->setVisible(shown);
  _undoSplitLine->setVisible(shown);
}

QStringList PaymentPageMiddle::shownActions() const {
  QStringList out;
  for (const QString& key : _keys)
    if (QWidget* b = findChild<QWidget*>("paymentAction_" + key); b && !b->isHidden()) out.append(key);
  return out;
}

QCoro::Task<> PaymentPageMiddle::_run(QString key, std::function<QCoro::Task<>()> action, bool partialPayGuard) {
  QPointer<PaymentPageMiddle> self(this);
  if (partialPayGuard && !_order.paymentList.isEmpty()) {
    // Discounts and codes change what was already paid against: the order is reopened first.
    co_await FailedAlert::showOnTopLevel(kOrderPaid);
  } else {
    try {
      co_await action();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment action" << key << "stopped:" << e.what();
    }
  }
  if (self) emit actionFinished(key);
}

QCoro::Task<bool> PaymentPageMiddle::_checkPermission(QList<StaffPermission> rights, bool skipPopup) {
  Navigator* nav = Navigator::rootOf(this);
  if (!nav) co_return false;
  PosStaffPasscode::Options asked{.permissions = std::move(rights), .checkCurrentStaff = true, .skipPopup = skipPopup};
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(nav, std::move(asked));
  co_return staff.has_value();
}

QCoro::Task<> PaymentPageMiddle::_printCheck(Order order, bool markRequested) {
  try {
    co_await PrintService::printOrder(order);
    if (markRequested) co_await PartyService::read()->checkRequested();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment actions: the check was not printed:" << e.what();
  }
}

}  // namespace landscape

/*
 * Offers one button for each kind of card sale that the current staff member is permitted to make,
 * and opens the page behind it. Building the page filters a static list by permission and lays the
 * result out as a grid, or shows a notice if nothing is left. A tap runs two steps through one
 * shared GuardedSteps: release the card order held by the terminal, then push the route. Creating
 * the page also sends kept card order completions again.
 */
#include "ui/front_ends/landscape/pages/card_order_page/card_order_hub_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_order_completion.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/guarded_steps.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Releases the card order this terminal holds; the page opens whatever the answer.
QCoro::Task<ActionAnswer> _unlockCardOrder() {
  try {
    co_await CardOrderService::unlockOrder();
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "card order hub: the unlock failed; the page opens all the same:" << e.what();
  }
  // Both paths end here with the same answer, so the caller cannot tell a failed unlock from a
  // good one; only the log does.
  co_return ActionAnswer::accepted();
}

// The parameters are taken by value so that they live in the coroutine itself. The navigator may
// have gone while the unlock was waiting, and then nothing is opened.
QCoro::Task<> _openPage(QPointer<Navigator> navigator, QString route) {
  if (navigator) navigator->pushRoute(LandscapePosRouter::byPath(route));
  co_return;
}

}  // namespace

const QList<CardOrderHubPage::Kind>& CardOrderHubPage::kinds() {
  using P = StaffPermission;
  // A further kind needs only an entry here: label key, permission, route and icon. The order is
  // the order of the buttons, and build() keeps pointers to the entries, which is sound because
  // the list is constant and lives until the program ends.
  static const QList<Kind> list{
      {"cardOrderPage.giftCard", P::giftCardSell, "/card-order-gift-card", 62148},
      {"cardOrderPage.membership", P::rewardReload, "/card-order-membership", 62333},
      {"cardOrderPage.giftCertificate", P::certificateSell, "/card-order-certificate", 62165},
      {"cardOrderPage.houseAccount", P::createHouseAccount, "/card-order-house-account", 62323},
  };
  return list;
}

CardOrderHubPage::CardOrderHubPage(QWidget* parent) : PageBase(parent) {
  setObjectName("CardOrderHubPage");
  _body = new QWidget;
  _body->setObjectName("CardOrderHubBody");
  // build() casts this layout to QVBoxLayout without a check, so its type has to stay the same in
  // both places.
  new QVBoxLayout(_body);
  _body->layout()->setContentsMargins(0, 0, 0, 0);
  _frame = new PosMainContent({.body = _body}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // One instance serves all the buttons, so opening one kind and opening another go through the
  // same guard.
  _open = new GuardedSteps(this, {.name = "CardOrderHubOpen"});
  // build() decides from the staff state which buttons appear, hence the staff provider is named
  // here.
  shows({StaffService::providerName});
  // Cloud writes of paid card orders still owed (a lost answer, a page left before Retry) go
  // again, each under its own id, so nothing is applied twice.
  spawn([]() -> QCoro::Task<> { co_await CardOrderCompletion::resumeKept(); }(), this);
}

BrelmIconTextButton* CardOrderHubPage::buildHubButton(char32_t icon, const QString& label, const QColor& color,
                                                      std::function<void()> onPressed, const QString& key,
                                                      QWidget* parent) {
  return new BrelmIconTextButton({.key = key,
                                  .icon = icon,
                                  .onPressed = std::move(onPressed),
                                  .iconFontSize = spi(84),
                                  .text = label,
                                  .textFontSize = spi(20),
                                  .spacing = hi(8),
                                  .direction = Qt::Vertical,
                                  .backgroundColor = color,
                                  .borderRadius = ri(8),
                                  .borderWidth = 0,
                                  .iconInk = KitStyle::Ink::onPrimary,
                                  .textInk = KitStyle::Ink::onPrimary,
                                  .foregroundInk = KitStyle::Ink::onPrimary},
                                 parent);
}

void CardOrderHubPage::build() {
  auto* column = static_cast<QVBoxLayout*>(_body->layout());
  LayoutUtils::emptyLater(column);
  const std::optional<Staff> staff = StaffService::read()->state();
  // Collected first, so that a missing permission leaves no hole in the grid: with only the first
  // and third kinds granted, they sit side by side in the top row.
  QList<const Kind*> granted;
  for (const Kind& kind : kinds())
    if (StaffService::hasPermission(staff, kind.permission)) granted.append(&kind);

  if (granted.isEmpty()) {
    auto* label = new QLabel(i18n(StaffService::noPermissionKey), _body);
    label->setObjectName("CardOrderHubNoPermission");
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(ThemeScope::current(), spi(24), QFont::Normal));
    KitStyle::inkText(label, KitStyle::Ink::text);
    column->addWidget(label, 1);
    return;
  }

  const int gap = wi(30);
  // Two cells and the gap between them fill the width: 360 with a gap of 30 gives cells of 165.
  // The width counts as at least 120, however small the screen.
  const int cell = (std::max(120, wi(360)) - gap) / 2;
  auto* grid = new QWidget(_body);
  grid->setObjectName("CardOrderHubGrid");
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setHorizontalSpacing(gap);
  cells->setVerticalSpacing(gap);
  const QColor primary = KitStyle::ink(ThemeScope::current(), KitStyle::Ink::primary);
  for (qsizetype i = 0; i < granted.size(); ++i) {
    const Kind* kind = granted[i];
    const QString route = kind->route;
    QPointer<CardOrderHubPage> self(this);
    auto* button = buildHubButton(
        kind->icon, i18n(kind->labelKey), primary,
        [self, route] {
          if (!self) return;
          // Looked up at the tap and before the unlock starts, then carried to the second step,
          // which therefore does not need this page any more.
          const QPointer<Navigator> navigator(Navigator::of(self));
          self->_open->run(_unlockCardOrder, [navigator, route] { return _openPage(navigator, route); });
        },
        "CardOrderHubButton-" + kind->route.mid(1), grid);
    button->setFixedSize(cell, cell);
    // Fills row by row in two columns: index 2 goes to row 1, column 0, and index 3 to row 1,
    // column 1.
    cells->addWidget(button, int(i / 2), int(i % 2));
  }
  // Equal stretches above and below, and on both sides of the grid, keep it in the middle of the
  // page.
  column->addStretch(1);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(grid);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
}

}  // namespace landscape

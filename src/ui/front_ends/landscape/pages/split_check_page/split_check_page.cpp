/*
 * Lets staff split the current order into checks, in tabs for the methods the order is offered,
 * then goes on to the payment page. A tab tap stores the method in the shared parameters and
 * rebuilds the tab strip and the view; the even, dish and custom views are handed those same
 * parameters, and the confirm step reads them back. Both confirm buttons run one guarded action,
 * so one split is in progress at a time. After a split that succeeded the order of steps matters:
 * printing works from the order as it was before the split, and only then is the order reloaded.
 */
#include "ui/front_ends/landscape/pages/split_check_page/split_check_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "services/store/party/party_service.h"
#include "services/store/printer/printer_service.h"
#include "services/store/split_order/split_order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_custom_view.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_dish_view.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_evenly_view.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_seat_view.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_tap_target.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/print_outcome.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/future_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Reads the order anew on each call, so the result can differ before and after a reload. An
// exception becomes null, which callers have to test for.
Order::Ptr _splitPageOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The key serves both as the translation key of the label and as the suffix of the tab's object
// name, such as "SplitTab-splitSeat".
QString _splitTabKey(ESplitMethod method) {
  switch (method) {
    case ESplitMethod::evenly: return QStringLiteral("splitEvenly");
    case ESplitMethod::seat: return QStringLiteral("splitSeat");
    case ESplitMethod::item: return QStringLiteral("splitDish");
    case ESplitMethod::custom: return QStringLiteral("splitCustom");
  }
  // Reached only by a value that is none of the four enumerators.
  return {};
}

// One tab: its label over an underline, in the primary colour and bold while selected.
class SplitTab : public SplitTapTarget<QWidget> {
 public:
  // The selected look is fixed here; a tab has no way to change it later, so a new selection is
  // shown by building new tabs.
  SplitTab(ESplitMethod method, bool selected, std::function<void()> onTap, QWidget* parent)
      : SplitTapTarget<QWidget>(std::move(onTap), parent) {
    setObjectName("SplitTab-" + _splitTabKey(method));
    setProperty("selected", selected);
    setCursor(Qt::PointingHandCursor);
    const AppTheme theme = ThemeScope::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(wi(24), hi(8), wi(24), 0);
    column->setSpacing(hi(8));
    auto* label = new QLabel(i18n(_splitTabKey(method)), this);
    label->setObjectName("SplitTabLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(theme, spi(30), selected ? QFont::Bold : QFont::Normal));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    const KitStyle::Ink ink = selected ? KitStyle::Ink::primary : KitStyle::Ink::selection;
    KitStyle::inkText(label, ink);
    column->addWidget(label);
    auto* underline = new QFrame(this);
    underline->setObjectName("SplitTabUnderline");
    // Keeps the line at least 2 pixels thick where the scaled height would round down to less.
    underline->setFixedHeight(std::max(2, hi(6)));
    KitStyle::fill(underline, ink);
    column->addWidget(underline);
  }
};

// The page body: the tabs at the top and the confirm bar at the bottom at their own heights,
// the view of the method in the height between them.
class SplitCheckBody : public QWidget {
 public:
  // The parts must already be children of this body, as they are placed in its coordinates and are
  // not given a parent here.
  void setParts(QWidget* top, QWidget* middle, QWidget* bottom) {
    _top = top;
    _middle = middle;
    _bottom = bottom;
    _placeParts();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { _placeParts(); }
  // This widget has no layout of its own, so Qt posts it a LayoutRequest when a child's size hint
  // changes. Without this the tabs and the bar would keep their old heights until the next resize.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest) _placeParts();
    return QWidget::event(e);
  }

 private:
  // With a height of 1000, tabs of 100 and a bar of 150, the bar starts at 850 and the view gets
  // 750. With a height of 200 the bar starts at 100, right below the tabs, and runs past the lower
  // edge, while the view gets 0 rather than a negative height.
  void _placeParts() {
    if (!_top || !_middle || !_bottom) return;
    const int top = _top->sizeHint().height();
    const int bottom = _bottom->sizeHint().height();
    _top->setGeometry(0, 0, width(), top);
    _bottom->setGeometry(0, std::max(top, height() - bottom), width(), bottom);
    _middle->setGeometry(0, top, width(), std::max(0, height() - top - bottom));
  }
  QPointer<QWidget> _top, _middle, _bottom;
};

}  // namespace

// Without an order the tabs keep their default. The method is chosen before the first view is
// built, because that step switches on it.
SplitCheckPage::SplitCheckPage(QWidget* parent) : PageBase(parent), _params(std::make_shared<SplitCheckParams>()) {
  setObjectName("SplitCheckPage");
  if (const Order::Ptr order = _splitPageOrder()) _tabs = SplitCheckRules::offeredTabs(*order);
  _params->splitMethod = _tabs.first;

  auto* body = new SplitCheckBody;
  _body = body;
  _body->setObjectName("SplitCheckBody");
  _tabStrip = new QWidget(_body);
  _tabStrip->setObjectName("SplitCheckTabs");
  auto* viewHolder = new QWidget(_body);
  viewHolder->setObjectName("SplitCheckViewArea");
  _viewArea = new QVBoxLayout(viewHolder);
  _viewArea->setContentsMargins(0, 0, 0, 0);

  // Created before the buttons, which connect to its running signal. It adds no mask, since the
  // confirm step raises the loading mask itself once the split is made.
  _confirmAction = new GuardedAction(this, {.name = QStringLiteral("SplitCheckConfirm"),
                                            .work = [this](GuardedRun&) { return _confirm(); },
                                            .mask = false});
  auto* barHolder = new QWidget(_body);
  barHolder->setObjectName("SplitCheckConfirmBar");
  auto* bar = new QHBoxLayout(barHolder);
  _bar = bar;
  // The label comes back through the reference so that its text and font can be set again on each
  // build.
  const auto confirmButton = [this](const QString& key, bool doPrint, QLabel*& text) {
    text = new QLabel;
    text->setAlignment(Qt::AlignCenter);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitStyle::inkText(text, KitStyle::Ink::onPrimary);
    QPointer<SplitCheckPage> self(this);
    auto* button = new FutureButton({.key = key,
                             .child = text,
                             .onPressed = [self, doPrint]() -> QCoro::Task<> {
                               if (self) co_await self->confirmSplitOnClicked(doPrint);
                             },
                             .height = std::max(44, hi(110)),
                             .backgroundColor = {},
                             .radius = 6},
                            _body);
    _confirmButtons.append(button);
    // The other confirm button waits while one runs.
    connect(_confirmAction, &GuardedAction::runningChanged, button, [button](bool running) {
      // The pressed button is busy and is left to manage itself; only the other one is disabled,
      // and enabled again at the end.
      if (!button->isBusy()) button->setEnabled(!running);
    });
    return button;
  };
  bar->addWidget(confirmButton("confirmSplitPrint", true, _printText), 1);
  bar->addWidget(confirmButton("confirmSplit", false, _confirmText), 1);
  body->setParts(_tabStrip, viewHolder, barHolder);

  _frame = new PosMainContent({.body = _body}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);

  _buildView();
  shows({});
}

// Applies the scaled sizes, fonts and translated texts again. The view is not rebuilt here, only
// the tabs and the bar.
void SplitCheckPage::build() {
  _buildTabs();
  _bar->setContentsMargins(wi(20), hi(12), wi(20), hi(16));
  _bar->setSpacing(wi(20));
  // The buttons size themselves to their content after taking the height; the bar's height is its own.
  for (FutureButton* button : _confirmButtons) button->setFixedHeight(std::max(44, hi(110)));
  const AppTheme theme = ThemeScope::current();
  for (QLabel* text : {_printText, _confirmText}) text->setFont(KitStyle::boldFont(theme, spi(32)));
  _printText->setText(i18n("confirmSplitPrint"));
  _confirmText->setText(i18n("confirmSplit"));
}

// The method is stored first because both rebuilds read it. Choosing the current method again also
// rebuilds its view, which resets the even count or the custom amounts.
void SplitCheckPage::selectMethod(ESplitMethod method) {
  _params->splitMethod = method;
  _buildTabs();
  _buildView();
}

void SplitCheckPage::_buildTabs() {
  // A widget holds one layout at a time, so the old row has to go before the new one is installed.
  // The tap that led here may come from a tab in that row.
  if (QLayout* old = _tabStrip->layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  auto* row = new QHBoxLayout(_tabStrip);
  row->setContentsMargins(0, hi(12), 0, hi(8));
  row->setSpacing(wi(12));
  row->addStretch();
  for (const ESplitMethod method : _tabs.offered()) {
    QPointer<SplitCheckPage> self(this);
    row->addWidget(new SplitTab(method, method == _params->splitMethod, [self, method] {
      if (self) self->selectMethod(method);
    }, _tabStrip));
  }
  row->addStretch();
}

void SplitCheckPage::_buildView() {
  if (_view) {
    // The old view leaves the page at once and is deleted once the tap that led here is over.
    _viewArea->removeWidget(_view);
    _view->hide();
    _view->setParent(nullptr);
    _view->deleteLater();
  }
  const Order::Ptr order = _splitPageOrder();
  switch (_params->splitMethod) {
    case ESplitMethod::evenly:
      // Coming back to the tab starts again from the guests.
      _params->evenlyCount = order ? SplitCheckRules::evenlyStartCount(*order) : 2;
      // The count is set before the view is constructed with the parameters; with no order it
      // starts at 2.
      _view = new SplitEvenlyView(_params, _body);
      break;
    case ESplitMethod::seat:
      _view = new SplitSeatView(_body);
      break;
    case ESplitMethod::item:
      // Unlike the even count and the custom amounts, the item checks are not reset here.
      _view = new SplitDishView(_params, _body);
      break;
    case ESplitMethod::custom:
      _params->customAmounts.clear();
      _view = new SplitCustomView(_params, _body);
      break;
  }
  // The view takes the height that the tabs and the confirm bar leave; it scrolls inside.
  // (An explicit minimum keeps the view's own layout from raising it to all its content.)
  _view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  _view->setMinimumHeight(1);
  _viewArea->addWidget(_view);
}

// Returns whether the split was made. False covers a declined question as well; exceptions from
// the service pass through to the confirm step.
QCoro::Task<bool> SplitCheckPage::_split() {
  QPointer<SplitCheckPage> self(this);
  switch (_params->splitMethod) {
    case ESplitMethod::evenly:
      co_return co_await SplitOrderService::evenlySplit(_params->evenlyCount);
    case ESplitMethod::seat:
      co_return co_await SplitOrderService::seatSplit();
    case ESplitMethod::custom:
      co_return co_await SplitOrderService::custom(_params->customAmounts);
    case ESplitMethod::item: {
      const Order::Ptr order = _splitPageOrder();
      // A copy, so the list that is counted is also the list that is sent, even if the parameters
      // change while the question is open.
      const QList<SplitOrderTrackerDto> checks = _params->itemChecks;
      // With 5 units in the order and 4 assigned the question is asked; with all 5 assigned the
      // split goes straight on. Without an order the limit is 0 and nothing is asked.
      if (SplitCheckRules::assignedUnitCount(checks) < (order ? SplitCheckRules::orderUnitCount(*order) : 0)) {
        const std::optional<bool> answer = co_await NoticeDialog::show(this, i18n("invalidSplitOrder"), "No", "Yes");
        // An empty answer also differs from true, so it stops the split just as a false one does.
        if (!self || answer != true) co_return false;
      }
      co_return co_await SplitOrderService::itemSplit(SplitCheckRules::itemRequests(checks));
    }
  }
  co_return false;
}

// The print choice is stored only after the running check, so a second tap cannot change it for a
// split in progress.
QCoro::Task<> SplitCheckPage::confirmSplitOnClicked(bool doPrint) {
  if (_confirmAction->isRunning()) co_return;
  _printAfterSplit = doPrint;
  co_await _confirmAction->run();
}

QCoro::Task<ActionAnswer> SplitCheckPage::_confirm() {
  QPointer<SplitCheckPage> self(this);
  const bool doPrint = _printAfterSplit;
  bool done = false;
  try {
    done = co_await _split();
  } catch (const std::exception& e) {
    // The store-server client has shown why.
    qCWarning(lcUi) << "split check: the split was not made:" << e.what();
  }
  if (!self || !done) co_return ActionAnswer::dropped();
  // Raised only now, because the split may first have to wait for an answer in a dialog.
  LoadingWidget::showLoading(i18n("pleaseWait"), LoadingWidget::MaskType::black);
  if (doPrint) co_await _printGroup();
  if (!self) {
    // The mask does not depend on the page, so it has to be dismissed even when the page is gone.
    LoadingWidget::dismiss();
    co_return ActionAnswer::dropped();
  }
  try {
    co_await TakingOrder::read()->getOrderFromVesk();
  } catch (const std::exception& e) {
    // The split is already made at this point, so a failed reload is logged and the payment page
    // still opens.
    qCWarning(lcUi) << "split check: the order was not reloaded:" << e.what();
  }
  LoadingWidget::dismiss();
  if (!self) co_return ActionAnswer::dropped();
  if (Navigator* nav = Navigator::of(this)) nav->pushRoute(LandscapePosRouter::byPath("/payment"));
  co_return ActionAnswer::accepted();
}

QCoro::Task<> SplitCheckPage::_printGroup() {
  // The order state has not been reloaded yet: this is the order from before the split.
  const Order::Ptr before = _splitPageOrder();
  QString group = before ? before->orderGroupID.value_or(QString()) : QString();
  // An order without a group stands for its own: id "A1" with no group lists "A1", while group
  // "G7" lists "G7".
  if (group.isEmpty() && before) group = before->id;
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  QList<SimpleOrder> checks;
  try {
    checks = co_await SplitOrderService::getSplitOrders(group);
  } catch (const std::exception& e) {
    // The list stays empty, so nothing prints, but the earlier order is still subscribed to again
    // below.
    qCWarning(lcUi) << "split check: the checks of the group were not listed:" << e.what();
  }
  // A check that cannot be fetched is skipped; the others still print. Every argument of an
  // awaited call is a named value here, none a temporary of the await's own expression.
  const std::shared_ptr<PartyService> parties = PartyService::read();
  QPointer<SplitCheckPage> self(this);
  // The checks a printer did not take: named at the end and offered again.
  QList<Order> unprinted;
  PrintReport failed;
  for (const SimpleOrder& check : checks) {
    try {
      const QString id = check.id;
      const Order::Ptr full = co_await holder->fetchOrder(id);
      if (!full) continue;
      const Order receipt = *full;
      const PrintReport printed = co_await PrinterService::printOrder(receipt);
      if (!printed.ok()) {
        unprinted.append(receipt);
        failed.add(printed);
      }
      const Order::Ptr locked = co_await holder->subscribeToOrder(id);
      Q_UNUSED(locked);
      const bool requested = co_await parties->checkRequested();
      Q_UNUSED(requested);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "split check: a check of the group did not print:" << e.what();
    }
  }
  try {
    // The loop subscribed to each fetched check in turn, so the order from before the split comes
    // last to be the one held again.
    const QString beforeId = before ? before->id : QString();
    const Order::Ptr relocked = co_await holder->subscribeToOrder(beforeId);
    Q_UNUSED(relocked);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "split check: the order was not locked again:" << e.what();
  }
  if (!self || failed.ok()) co_return;
  // Captures the receipts by value and needs no page, so a retry prints the same copies whatever
  // the order state holds by then.
  const std::function<QCoro::Task<PrintReport>()> again = [unprinted]() { return _printChecks(unprinted); };
  const QString document = i18n("pos.print.document.check");
  co_await print_outcome::check(this, failed, document, again);
}

// The list is taken by value so that it lives in the coroutine across the awaits. If the second of
// three receipts throws, its message becomes a failure in the report and the third still prints.
QCoro::Task<PrintReport> SplitCheckPage::_printChecks(QList<Order> receipts) {
  PrintReport all;
  for (const Order& receipt : receipts) {
    PrintReport one;
    try {
      one = co_await PrinterService::printOrder(receipt);
    } catch (const std::exception& e) {
      one.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
    }
    all.add(one);
  }
  co_return all;
}

}  // namespace landscape

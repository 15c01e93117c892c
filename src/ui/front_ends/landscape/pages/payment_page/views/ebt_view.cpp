/*
 * Takes an EBT payment, as food or as cash, for an amount that starts at the most the chosen kind
 * may pay. The constructor sorts the order's lines by the menu's food-stamp flag, works out that
 * limit and restores the kind and amount kept by the pane when they still fit the balance.
 * Changing the kind or the amount stores the new state with _keep and rebuilds the view from it.
 * The pay button hands kind and amount to the pane's payEbt, while the balance check talks to the
 * card terminal directly and only shows what it answers.
 */
#include "ui/front_ends/landscape/pages/payment_page/views/ebt_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/payment_page/views/tender_view_parts.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"
#include "utils/uuid_utils.h"

namespace landscape {

namespace {

// Keys in the map shared with the pane. A new drawing of the view reads what the last one wrote,
// so the keys must stay the same on both sides.
const QString _ebtKindKept = QStringLiteral("ebtType");
const QString _ebtAmountKept = QStringLiteral("ebtAmount");
// The balance the kept amount was worked out for: a kept amount of another balance is not reused.
const QString _ebtBalanceKept = QStringLiteral("ebtBalance");

// A failed read of the language leaves it empty, so the view can still be built; the empty value
// is passed on to getName.
std::optional<qint64> _ebtLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// The line's amount without its tax: a total of 10.80 with 0.80 tax counts as 10.00. A missing
// total or tax counts as 0.
double EbtView::lineAmount(const OrderDetail& line) { return line.totalAmount.value_or(0) - line.taxAmount.value_or(0); }

// Splits the lines by the flag of the menu item each was ordered from, adding up amount and
// quantity per group on the way. The order of the lines is kept within each group.
EbtView::Lines EbtView::classify(const QList<OrderDetail::Ptr>& lines, const Data* data) {
  Lines out;
  // Without store data both groups stay empty, so the food limit is 0 while the cash limit still
  // follows the balance.
  if (!data) return out;
  for (const OrderDetail::Ptr& line : lines) {
    if (!line) continue;
    // Three states are needed: food stamp, not food stamp, and no flag found because no menu item
    // has the line's id. The last kind of line is skipped below and appears in neither list nor
    // total.
    std::optional<bool> foodStamp;
    for (const std::shared_ptr<MenuItem>& item : data->menuItems) {
      // The first menu item with the id decides.
      if (item && item->id == line->menuItemID) {
        foodStamp = item->isFoodStampItem;
        break;
      }
    }
    if (!foodStamp) continue;  // neither kind
    if (*foodStamp) {
      out.foodStamp.append(line);
      out.foodStampTotal += lineAmount(*line);
      out.foodStampQuantity += line->quantity;
    } else {
      out.other.append(line);
      out.otherTotal += lineAmount(*line);
      out.otherQuantity += line->quantity;
    }
  }
  return out;
}

// Cash may cover the whole balance, food only the food-stamp lines and never more than the
// balance. With a balance of 20, food-stamp lines of 12 allow 12 and lines of 30 allow 20; cash
// allows 20 in both cases.
double EbtView::amountLimit(const QString& kind, double foodStampTotal, double balance) {
  // A negative balance is raised to 0 first, because std::clamp needs its upper bound to be no
  // lower than its lower one.
  const double left = std::max(balance, 0.0);
  if (kind == kCash) return left;
  return std::clamp(foodStampTotal, 0.0, left);
}

// Only an entry below the current amount is taken as typed; an equal or higher one brings back the
// full amount. With a full amount of 20, entering 5 at 20 gives 5, and entering 8 at 5 gives 20.
// No entry leaves the amount alone.
double EbtView::nextAmount(double current, std::optional<double> entered, double full) {
  if (!entered) return current;
  if (*entered < current) return *entered;
  return full;
}

EbtView::EbtView(const Order& order, QList<OrderDetail::Ptr> lines, PaymentPageRight::TenderViewActions actions,
                 QWidget* parent)
    : QWidget(parent), _order(order), _lines(std::move(lines)), _actions(std::move(actions)) {
  setObjectName("PaymentEbtView");
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Has to come before the first call of fullAmount, which reads the food-stamp total from
  // _classified.
  _classified = classify(_lines, data.get());
  // An exact comparison of doubles works here because the kept balance is a stored copy of the
  // same field, not a recomputed one. Any payment that changes the balance makes the kept amount
  // void.
  if (_actions.kept && _actions.kept->contains(_ebtKindKept) &&
      _actions.kept->value(_ebtBalanceKept).toDouble() == _order.balanceAmount) {
    _kind = _actions.kept->value(_ebtKindKept).toString() == kCash ? kCash : kFood;
    // Capped again because the balance can be the same while the food-stamp total has become
    // smaller.
    _amount = std::min(_actions.kept->value(_ebtAmountKept).toDouble(), fullAmount());
  } else {
    // The first visit, or the balance changed since: the kind's full amount for this balance.
    _kind = _actions.kept && _actions.kept->value(_ebtKindKept).toString() == kCash ? kCash : kFood;
    _amount = fullAmount();
    _keep();
  }
  _build();
}

// Worked out on each call from the current kind, so _kind must be set before _amount is taken from
// it.
double EbtView::fullAmount() const { return amountLimit(_kind, _classified.foodStampTotal, _order.balanceAmount); }

// Writes the three values together: the amount is valid only for the kind and the balance stored
// beside it. Without a shared map the view works but forgets its state at the next redraw.
void EbtView::_keep() {
  if (!_actions.kept) return;
  _actions.kept->insert(_ebtKindKept, _kind);
  _actions.kept->insert(_ebtAmountKept, _amount);
  _actions.kept->insert(_ebtBalanceKept, _order.balanceAmount);
}

// Anything other than the cash kind counts as food. An amount typed for the other kind is dropped,
// since the two kinds have different limits.
void EbtView::setKind(const QString& kind) {
  _kind = kind == kCash ? kCash : kFood;
  _amount = fullAmount();
  _keep();
  // Queued because the pressed segment is part of the layout that _build takes down; the press
  // must finish first. With this as context, the call is dropped if the view is destroyed before
  // it runs.
  QMetaObject::invokeMethod(this, [this] { _build(); }, Qt::QueuedConnection);
}

// Asks for an amount and applies nextAmount to it. The view can go away while the dialog is open,
// so self is checked before any member is used.
QCoro::Task<> EbtView::_enterAmount() {
  QPointer<EbtView> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("payment.ebtPage.enterAmount");
  asked.inputType = QStringLiteral("money");
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().named("ebtAmount"));
  if (!self) co_return;
  // Stays empty when the dialog was cancelled or its answer is no number; nextAmount then returns
  // the current amount and the method ends without a rebuild.
  std::optional<double> entered;
  bool ok = false;
  if (answer.isValid() && !answer.isNull()) {
    const double value = answer.toDouble(&ok);
    if (ok) entered = value;
  }
  const double next = nextAmount(_amount, entered, fullAmount());
  if (next == _amount) co_return;
  _amount = next;
  // Kept before the rebuild, so that a redraw of the pane comes up with the same amount.
  _keep();
  _build();
}

// Asks the terminal for the card's balance and shows it or the reason it failed. It changes
// neither the amount nor the order.
QCoro::Task<> EbtView::_checkBalance() {
  QPointer<EbtView> self(this);
  // The alerts open on the root navigator where there is one, so the answer can still be shown
  // after this view has gone. The view itself is only the fallback.
  const QPointer<QWidget> context(Navigator::rootOf(this) ? static_cast<QWidget*>(Navigator::rootOf(this)) : this);
  // Copied before the wait: the kind may change, or the view may go, while the terminal is busy,
  // and the answer must be read for the kind that was asked.
  const QString kind = _kind;
  const QString reference = UuidUtils::genUuid();
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  // With no terminal set up the method ends here without a message, before the loading mask comes
  // up, so there is nothing to take down.
  if (!setting) co_return;
  const QString type = setting->paymentSetting.terminalType;
  if (type.isEmpty() || type == QLatin1String("none")) co_return;
  LoadingWidget::showLoading(i18n("kiosk.creditCard.insertCard"), LoadingWidget::MaskType::black);
  QString failure;
  std::optional<EbtBalanceInquiry> inquiry;
  try {
    const PaymentTerminalApi api(type);
    inquiry = co_await api.getEBTBalance(kind, reference);
    // An empty answer is turned into a failure here, which is why inquiry can be dereferenced
    // below once failure is null.
    if (!inquiry) failure = kNoInquiry;
  } catch (const std::exception& e) {
    // Only the text is stored, because C++ does not allow co_await inside a catch handler; the
    // alert is shown after the block.
    failure = QString::fromUtf8(e.what());
  }
  // Placed after the try block so that an answer and a caught exception both remove the mask, and
  // before the alerts so that it does not cover them.
  LoadingWidget::dismiss();
  if (!context) co_return;
  if (!failure.isNull()) {
    co_await FailedAlert::show(context, kBalanceException + failure);
  } else if (inquiry->isSuccess) {
    // The inquiry has a field for each balance; the one shown belongs to the kind asked for.
    co_await InfoAlert::show(
        context, kBalanceIs + MathUtils::currencyFormat(kind == kFood ? inquiry->ebtFoodBalance : inquiry->ebtCashBalance));
  } else {
    // The terminal answered but refused, so its own message is shown without the prefix used for
    // exceptions.
    co_await FailedAlert::show(context, inquiry->message);
  }
}

namespace {

// Turns the pane's yes or no into an answer for the guarded action. It takes the task by value and
// touches no view, so it can finish after the view is gone.
QCoro::Task<ActionAnswer> _ebtAnswer(QCoro::Task<bool> payment) {
  // The card tender told the cashier what went wrong; a payment on the order goes on.
  const bool recorded = co_await std::move(payment);
  co_return recorded ? ActionAnswer::accepted() : ActionAnswer::dropped();
}

}  // namespace

// A plain function, not a coroutine: it reads the members at once and passes values on, so nothing
// of the view is needed while the sale runs.
QCoro::Task<ActionAnswer> EbtView::_pay() {
  // A last cap, so that the amount sent is never above the limit of the chosen kind, whatever
  // _amount holds.
  const double amount = std::min(_amount, fullAmount());
  // The negated test also stops a value that is not a number. Without a payEbt callback the press
  // asks nothing.
  if (!(amount > 0) || !_actions.payEbt) return TenderViewParts::nothingAsked();
  return _ebtAnswer(_actions.payEbt(_kind, amount));
}

// Draws the view from _kind, _amount and _classified, so these must be up to date before the call.
// Nothing is changed in place; a new kind or amount needs a new build.
void EbtView::_build() {
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  const AppTheme theme = ThemeScope::current();
  const bool food = _kind == kFood;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(16));
  column->addWidget(TenderViewParts::titleRow(this, "EbtView", i18n("payment.ebtPage.ebtTitle"), [close = _actions.close] {
    if (close) close();
  }));
  QWidget* frame = TenderViewParts::box(this, "EbtViewBox");
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(wi(20), hi(16), wi(20), hi(16));
  inner->setSpacing(hi(12));
  const int rowHeight = std::max(hi(80), 30);
  auto* toggle = new QHBoxLayout();
  toggle->setSpacing(wi(12));
  toggle->addWidget(TenderViewParts::segment(frame, "EbtFoodSegment", i18n("payment.ebtPage.ebtFood"), food,
                                             [this] { setKind(kFood); }, rowHeight));
  toggle->addWidget(TenderViewParts::segment(frame, "EbtCashSegment", i18n("payment.ebtPage.ebtCash"), !food,
                                             [this] { setKind(kCash); }, rowHeight));
  inner->addLayout(toggle);

  const std::optional<qint64> language = _ebtLanguage();
  // This helper and half below capture locals by reference, so they may only be called while
  // _build runs and must not be stored in a callback.
  const auto label = [&](QWidget* parent, const QString& text, int size, bool bold, KitStyle::Ink ink) {
    auto* l = new QLabel(text, parent);
    l->setFont(bold ? KitStyle::boldFont(theme, spi(size)) : KitStyle::font(theme, spi(size)));
    KitStyle::inkText(l, ink);
    return l;
  };
  if (food) {
    // The food-stamp item view: food-stamp lines, then the other lines.
    auto* items = new QWidget(frame);
    items->setObjectName("EbtFoodStampItemView");
    // A fixed height keeps the view the same size however many lines the order has; the two lists
    // share it equally and scroll within their halves.
    items->setFixedHeight(std::max(hi(640), 200));
    auto* halves = new QVBoxLayout(items);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(hi(8));
    const auto half = [&](const QString& key, const QString& title, qint64 quantity, double total,
                          const QList<OrderDetail::Ptr>& lines) {
      auto* header = new QWidget(items);
      header->setObjectName(key + "Header");
      KitStyle::paintedFrame(header, {.fill = KitStyle::Ink::primaryLight, .radius = 4});
      auto* bar = new QHBoxLayout(header);
      bar->setContentsMargins(wi(12), hi(6), wi(12), hi(6));
      // The number in brackets is the sum of the line quantities, not the number of rows: lines of
      // 2 and 3 show (5) over two rows.
      QLabel* left = label(header, title + " (" + QString::number(quantity) + ")", 24, true, KitStyle::Ink::primaryDark);
      left->setObjectName(key + "Title");
      QLabel* right = label(header, i18n("payment.ebtPage.itemTotal") + ": " + MathUtils::currencyFormat(total), 24, true,
                            KitStyle::Ink::primaryDark);
      right->setObjectName(key + "Total");
      bar->addWidget(left);
      bar->addStretch();
      bar->addWidget(right);
      halves->addWidget(header);
      auto* scroll = new QScrollArea(items);
      scroll->setObjectName(key + "List");
      scroll->setWidgetResizable(true);
      KitStyle::filledScroll(scroll);
      auto* rows = new QWidget(scroll);
      rows->setObjectName(key + "Rows");
      auto* list = new QVBoxLayout(rows);
      list->setContentsMargins(wi(12), 0, wi(12), 0);
      list->setSpacing(hi(4));
      // Lines are dereferenced without a check because classify has left out the null ones.
      for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* row = new QWidget(rows);
        row->setObjectName(key + "Row-" + QString::number(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(label(row, QString::number(lines[i]->quantity), 22, false, KitStyle::Ink::text));
        line->addSpacing(wi(16));
        line->addWidget(label(row, lines[i]->getName(language), 22, false, KitStyle::Ink::text), 1);
        line->addWidget(label(row, MathUtils::currencyFormat(lines[i]->subtotalAmount), 22, false, KitStyle::Ink::text));
        list->addWidget(row);
      }
      list->addStretch();
      scroll->setWidget(rows);
      halves->addWidget(scroll, 1);
    };
    half("EbtStampItems", i18n("payment.ebtPage.stampItems"), _classified.foodStampQuantity, _classified.foodStampTotal,
         _classified.foodStamp);
    half("EbtOtherItems", i18n("payment.ebtPage.otherItems"), _classified.otherQuantity, _classified.otherTotal,
         _classified.other);
    inner->addWidget(items);
  } else {
    // The EBT cash view: the order's total and balance.
    auto* cash = new QWidget(frame);
    cash->setObjectName("EbtCashView");
    auto* rows = new QVBoxLayout(cash);
    rows->setContentsMargins(0, hi(8), 0, hi(8));
    QWidget* total = TenderViewParts::amountLine(cash, "EbtCashTotal", i18n("payment.ebtPage.total"), _order.totalAmount);
    rows->addWidget(total);
    rows->addWidget(TenderViewParts::amountLine(cash, "EbtCashBalance", i18n("payment.ebtPage.balance"), _order.balanceAmount));
    inner->addWidget(cash);
  }

  // The amount bar: tapping the amount opens its entry.
  auto* bar = new QWidget(frame);
  bar->setObjectName("EbtAmountBar");
  KitStyle::paintedFrame(bar, {.fill = KitStyle::Ink::primaryLight, .radius = 6});
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(wi(20), hi(8), wi(12), hi(8));
  QLabel* barLabel = label(bar, i18n(food ? "payment.ebtPage.ebtFoodAmount" : "payment.ebtPage.ebtCashAmount"), 28, false,
                           KitStyle::Ink::primaryDark);
  barLabel->setObjectName("EbtAmountLabel");
  barRow->addWidget(barLabel);
  barRow->addStretch();
  // The button shows the amount that will be charged, not the limit; its text changes only through
  // a rebuild, which _enterAmount does after a change.
  barRow->addWidget(new Button({.key = "EbtAmount",
                                .height = rowHeight,
                                .width = std::max(wi(260), 80),
                                .onPressed = [this] { spawn(_enterAmount(), this); },
                                .radius = 4,
                                .elevation = 0,
                                .text = MathUtils::currencyFormat(_amount),
                                .fontSize = spi(32),
                                .fontWeight = QFont::Bold,
                                .backgroundInk = KitStyle::Ink::cardFill,
                                .borderInk = KitStyle::Ink::primary,
                                .textInk = KitStyle::Ink::primaryDark},
                               bar));
  inner->addWidget(bar);
  column->addWidget(frame);

  auto* actions = new QHBoxLayout();
  actions->setSpacing(wi(16));
  actions->addWidget(new Button({.key = "EbtCheckBalance",
                                 .height = std::max(hi(96), 34),
                                 .onPressed = [this] { spawn(_checkBalance(), this); },
                                 .radius = 6,
                                 .text = i18n("payment.ebtPage.checkEBT"),
                                 .fontSize = spi(30),
                                 .backgroundInk = KitStyle::Ink::cardFill,
                                 .borderInk = KitStyle::Ink::primary,
                                 .textInk = KitStyle::Ink::primary},
                                this));
  // Nothing to pay: the button is greyed and takes no press.
  const bool payable = _amount > 0;
  // Both inks depend on payable, so the look matches the enabled state set below. Since each
  // change of kind or amount rebuilds the view, neither has to be updated on its own.
  auto* pay = new Button({.key = "EbtPay",
                          .height = std::max(hi(96), 34),
                          .onPressed = [] {},  // the guarded action below takes the click
                          .backgroundColor = AppTheme::color(theme.disabledFillColor),
                          .radius = 6,
                          .noBorder = true,
                          .text = i18n("payment.ebtPage.payEBT"),
                          .fontSize = spi(30),
                          .fontWeight = QFont::Bold,
                          .backgroundInk = payable ? std::optional(KitStyle::Ink::primaryDark) : std::nullopt,
                          .textInk = payable ? std::nullopt : std::optional(KitStyle::Ink::mutedText)},
                         this);
  pay->setEnabled(payable);
  // A guarded payment: the button takes no press from the tap until the sale's answer.
  QPointer<EbtView> self(this);
  // No onAccepted road is given, unlike for the coupon and certificate buttons: the pane's EBT
  // step runs the after-payment step and brings back the cash view itself, so a road here would do
  // it twice.
  TenderViewParts::guardPayment(_actions, this, pay,
                                {.name = "EbtPayment",
                                 .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                   // The action is the pane's and may hold this work after the
                                   // view is gone, hence the check before _pay is called.
                                   return self ? self->_pay() : TenderViewParts::nothingAsked();
                                 },
                                 .mask = false});
  actions->addWidget(pay);
  column->addLayout(actions);
  column->addStretch();
}

}  // namespace landscape

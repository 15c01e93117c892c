/*
 * Lets a manager settle card sales left unconfirmed, and makes a new tender wait for that. The
 * dialog itself changes no sale: it closes with a key and a charged flag, and settleFirst turns
 * that answer into a call on PaymentService once a manager has been obtained. enterSettlingFirst
 * wraps the tender gate around settleFirst, while settleAll walks the orders found in the journal
 * and calls it for those with sales to settle. These are coroutines that can outlive the page they
 * were started from, so they hold it in a QPointer and test it again after waiting.
 */
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#include "models/staff/staff_permission.h"
#include "services/http/log/log_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace {

// A missing field and one that is not a string both read as empty text, so callers need no check
// of their own.
QString textOf(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A missing or non-numeric field counts as 0, which makes describe leave out the tip.
double numberOf(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_number() ? it->get<double>() : 0.0;
}

// "$12.34 + tip $1.00 · PAX · ref 1A2B · 2026-12-28T20:01:00"; a bar tab's hold starts with its
// name ("Card hold $26.00 · pax · …").
QString describe(const Json& sale) {
  QString text = MathUtils::currencyFormat(numberOf(sale, "amount"));
  if (PaymentService::isHold(sale)) text = i18n(QStringLiteral("cardSale.holdLabel")) + u' ' + text;
  const double tip = numberOf(sale, "tipAmount");
  if (tip > 0) text += QStringLiteral(" + ") + i18n(QStringLiteral("tip")) + u' ' + MathUtils::currencyFormat(tip);
  // Parts are added in this fixed order, and an empty one is skipped together with its separator.
  for (const char* key : {"terminalType", "ecrRefNum", "time"}) {
    const QString part = textOf(sale, key);
    if (!part.isEmpty()) text += QStringLiteral(" · ") + part;
  }
  return text;
}

// At most 680 wide, and never wider than the screen it opens on (a portrait kiosk's).
int dialogWidth() {
  // A 1080 wide screen gives 680 and a 600 wide one 568, which leaves 16 on either side if
  // centred. A width of 0 or less falls back to 680.
  const int screen = int(ScreenUtil::screenWidth());
  return screen > 0 ? std::min(680, screen - 32) : 680;
}

}  // namespace

// Builds one row per sale, in the list's order. The buttons' object names carry the row index,
// while the answer carries the sale's own key, so settling does not depend on the position in the
// list.
UnconfirmedSaleDialog::UnconfirmedSaleDialog(const QList<Json>& sales, QWidget* parent)
    : DialogCard({.key = "UnconfirmedSaleDialog", .titleLook = TitleLook::band,
                  .title = i18n(QStringLiteral("cardSale.resolveTitle")), .titleHeight = 50, .titleFontSize = 25,
                  .radius = 4, .width = dialogWidth()},
                 parent) {
  titleLabel()->setObjectName("UnconfirmedSaleDialogTitle");
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout();
  column->setContentsMargins(25, 20, 25, 25);
  column->setSpacing(14);
  // Holds alone are only ever settled as not held: their text names no other choice.
  const bool holdsOnly =
      !sales.isEmpty() && std::all_of(sales.begin(), sales.end(), [](const Json& sale) { return PaymentService::isHold(sale); });
  auto* text = new QLabel(i18n(holdsOnly ? QStringLiteral("cardSale.resolveHoldText") : QStringLiteral("cardSale.resolveText")),
                          this);
  text->setObjectName("UnconfirmedSaleDialogText");
  text->setWordWrap(true);
  text->setFont(KitStyle::font(theme, 16));
  KitStyle::inkText(text, KitStyle::Ink::strongText);
  // Wrapped texts take the height their lines need at the card's width (the card is sized from
  // its content's hints, which a wrapped label gives for one line only).
  const int inner = dialogWidth() - 50;
  text->setMinimumHeight(text->heightForWidth(inner));
  column->addWidget(text);
  for (int i = 0; i < sales.size(); ++i) {
    // Copied into the button handlers below, since they run long after this loop's variables are
    // gone. A sale without a text key gives an empty one, which settleFirst treats as no choice.
    const QString key = textOf(sales[i], "key");
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    auto* what = new QLabel(describe(sales[i]), this);
    what->setObjectName(QStringLiteral("UnconfirmedSaleDialogSale-%1").arg(i));
    what->setWordWrap(true);
    what->setFont(KitStyle::font(theme, 15));
    KitStyle::inkText(what, KitStyle::Ink::text);
    // Button widths plus the 10 spacing before each button. With 630 inside, a hold's text gets
    // 630 - 160 = 470 and a sale's 630 - 340 = 290. On a narrow card the difference can fall below
    // zero, hence the floor of 80 in the next step.
    const int buttons = PaymentService::isHold(sales[i]) ? 150 + 10 : 150 + 170 + 20;
    what->setMinimumHeight(what->heightForWidth(std::max(80, inner - buttons)));
    row->addWidget(what, 1);
    auto* notCharged = new Button({.key = QStringLiteral("UnconfirmedSaleDialogNotCharged-%1").arg(i), .height = 44,
                                   .width = 150,
                                   .onPressed = [this, key] { closeDialog(this, QVariantMap{{kKey, key}, {kCharged, false}}); },
                                   .radius = 8, .text = i18n(QStringLiteral("cardSale.resolveNotCharged")), .fontSize = 15,
                                   .textInk = KitStyle::Ink::onPrimary},
                                  this);
    row->addWidget(notCharged);
    // A hold charged nothing: it is only ever settled as not held.
    if (PaymentService::isHold(sales[i])) {
      column->addLayout(row);
      continue;
    }
    auto* charged = new Button({.key = QStringLiteral("UnconfirmedSaleDialogCharged-%1").arg(i), .height = 44,
                                .width = 170,
                                .onPressed = [this, key] { closeDialog(this, QVariantMap{{kKey, key}, {kCharged, true}}); },
                                .radius = 8, .text = i18n(QStringLiteral("cardSale.resolveCharged")), .fontSize = 15,
                                .backgroundInk = KitStyle::Ink::cardFill, .textInk = KitStyle::Ink::primary},
                               this);
    row->addWidget(charged);
    column->addLayout(row);
  }
  // Closes without a map, so settleFirst finds an empty key and returns false with nothing
  // settled.
  auto* close = new Button({.key = "UnconfirmedSaleDialogClose", .height = 50, .onPressed = [this] { closeDialog(this); },
                            .radius = 8, .text = i18n(QStringLiteral("cardSale.resolveClose")), .fontSize = 16,
                            .backgroundInk = KitStyle::Ink::cardFill, .textInk = KitStyle::Ink::primary},
                           this);
  setCancelButton(close);
  column->addWidget(close);
  body()->addLayout(column);
}

// Handles at most one sale per call: read the order's sales, show the dialog, obtain a manager,
// then record or resolve the chosen sale. True means the order had nothing to settle or the last
// read found nothing left; other endings that return are false and the tender must not go on.
QCoro::Task<bool> UnconfirmedSaleDialog::settleFirst(QWidget* context, QString orderId) {
  const QPointer<QWidget> where(context);
  // Without an order id there is nothing to look up, so the tender is let through.
  if (orderId.isEmpty()) co_return true;
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  QList<Json> sales;
  try {
    sales = co_await payments->unconfirmedSalesOf(orderId);
  } catch (const std::exception& e) {
    // A failed read says nothing about whether sales are open, so it stops the tender instead of
    // counting as an empty list.
    qCWarning(lcUi) << "card sales not confirmed: the journal was not read:" << e.what();
    co_return false;
  }
  if (sales.isEmpty()) co_return true;
  // The page may have been destroyed while the sales were read; with no page or no navigator there
  // is nowhere to ask.
  Navigator* nav = where ? Navigator::of(where) : nullptr;
  if (!nav) co_return false;
  auto* dialog = new UnconfirmedSaleDialog(sales);
  DialogOptions options = DialogOptions().named(kRouteName).dismissible(false);
  const QVariant chosen = co_await nav->showDialog(dialog, std::move(options));
  const QVariantMap choice = chosen.toMap();
  const QString key = choice.value(kKey).toString();
  const bool charged = choice.value(kCharged).toBool();
  // An answer without a key means the dialog was closed without a choice. The page is needed again
  // for the manager's step.
  if (key.isEmpty() || !where) co_return false;
  const std::shared_ptr<StaffService> staff = StaffService::read();
  const std::optional<Staff> manager = co_await staff->managerOverride(StaffPermission::voidTransactions, where.data());
  // Stopping here leaves the sale as it was, because both calls that change it come later and take
  // the manager's nickName.
  if (!manager) co_return false;
  if (charged) {
    // recordAsCharged takes the whole entry, not just its key, so the entry is found again in the
    // list the dialog was built from.
    Json sale;
    for (const Json& entry : sales)
      if (textOf(entry, "key") == key) sale = entry;
    const PaymentService::ChargedByManager done = co_await payments->recordAsCharged(sale, manager->nickName);
    // The failure is shown over the page if it still exists; the result is false either way.
    if (done == PaymentService::ChargedByManager::notDone) {
      if (where) co_await FailedAlert::show(where, i18n(QStringLiteral("cardSale.notRecordedAsCharged")));
      co_return false;
    }
    LogService::info(QStringLiteral("card sale not confirmed recorded as charged - orderId: ") + orderId);
    // Both remaining outcomes show a message for 3000 ms: one text for recorded, and the CardSale
    // key for the other.
    LoadingWidget::showMessage(i18n(done == PaymentService::ChargedByManager::recorded
                                        ? QStringLiteral("cardSale.recordedAsCharged")
                                        : CardSale::kNotRecordedKey),
                               3000);
    // The balance is not what the tender that asked was given: it stops here, and the order
    // takes payments again once the store server holds the approval.
    co_return false;
  }
  const bool settled = co_await payments->resolveOpenSale(key, manager->nickName);
  if (!settled) co_return false;
  LogService::info(QStringLiteral("card sale not confirmed settled as not charged - orderId: ") + orderId);
  // Read again because the order may hold several sales. With two open and one just resolved, one
  // is left, so the result is false and the success message is not shown.
  const QList<Json> left = co_await payments->unconfirmedSalesOf(orderId);
  if (left.isEmpty()) LoadingWidget::showMessage(i18n(QStringLiteral("cardSale.resolved")), 3000);
  co_return left.isEmpty();
}

// Asks the gate, and asks it a second time only if settleFirst returned true. In the variant, a
// Pass means entry and a QString is the text key of a refusal.
QCoro::Task<std::variant<TenderGate::Pass, QString>> UnconfirmedSaleDialog::enterSettlingFirst(QWidget* context,
                                                                                              QString orderId,
                                                                                              TenderGate::Tender tender) {
  const QPointer<QWidget> where(context);
  auto entering = TenderGate::enter(orderId, tender);
  std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
  // The QString alternative is tested first, since std::get throws when the variant holds a Pass.
  const bool inFlight =
      std::holds_alternative<QString>(entered) && std::get<QString>(entered) == TenderGate::kMoneyInFlightKey;
  // A pass and refusals for other reasons go back to the caller untouched.
  if (!inFlight || !where) co_return std::move(entered);
  // Only a sale the terminal did not confirm is a manager's to settle; an approval the store has
  // not recorded yet is sent again by the journal, and the refusal says so.
  QList<Json> unconfirmed;
  try {
    unconfirmed = co_await PaymentService::read()->unconfirmedSalesOf(orderId);
  } catch (const std::exception& e) {
    // The list stays empty after a failed read, so the caller gets the gate's first refusal and no
    // dialog opens.
    qCWarning(lcUi) << "tender: the card journal was not read:" << e.what();
  }
  if (unconfirmed.isEmpty() || !where) co_return std::move(entered);
  const bool settled = co_await settleFirst(where, orderId);
  if (!settled) co_return QString();
  // The first answer was a refusal and holds no pass, so entry has to be requested anew. A second
  // refusal is returned as it is, without another round of settling.
  auto again = TenderGate::enter(orderId, tender);
  std::variant<TenderGate::Pass, QString> second = co_await std::move(again);
  co_return std::move(second);
}

// Collects the orders first and then settles them one after another, so there is one dialog at a
// time.
QCoro::Task<ActionAnswer> UnconfirmedSaleDialog::settleAll(QWidget* context) {
  const QPointer<QWidget> where(context);
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  auto reading = payments->journal().later([](CardApprovalJournal& journal) { return journal.open(); });
  const QList<Json> open = co_await reading;
  QStringList orders;
  for (const Json& entry : open) {
    const QString orderId = textOf(entry, "invoiceId");
    // Keeps the order of first appearance without repeats: entries for A, B, A give A, B. Entries
    // without an invoice id are left out.
    if (!orderId.isEmpty() && !orders.contains(orderId)) orders.append(orderId);
  }
  bool shown = false;
  for (const QString& orderId : orders) {
    // Tested on each turn because the page can go away during the waits of the turn before.
    if (!where) co_return ActionAnswer::dropped();
    // settleFirst reads the sales too, but its true does not tell whether a dialog was needed.
    // This read decides that, and so whether the message after the loop is due.
    const QList<Json> sales = co_await payments->unconfirmedSalesOf(orderId);
    if (sales.isEmpty()) continue;
    shown = true;
    const bool settled = co_await settleFirst(where, orderId);
    // One unsettled order ends the walk; the orders after it are not shown in this run.
    if (!settled) co_return ActionAnswer::dropped();
  }
  if (!shown && where) LoadingWidget::showMessage(i18n(kNoneToSettleKey), 3000);
  co_return ActionAnswer::accepted();
}

PrimaryColorButton* UnconfirmedSaleDialog::settleAllButton(PrimaryColorButton::Options look, QWidget* parent,
                                                           QWidget* page) {
  // Replaces whatever text the caller put into the look; its other settings are kept.
  look.text = i18n(kSettleButtonKey);
  auto* button = new PrimaryColorButton(look, parent);
  attachSettleAll(button, page);
  return button;
}

GuardedAction* UnconfirmedSaleDialog::attachSettleAll(QAbstractButton* button, QWidget* page) {
  GuardedAction::Options options;
  options.name = QStringLiteral("SettleUnconfirmedSales");
  // The lambda captures nothing and hands the run's page to settleAll as an argument, so the
  // coroutine does not depend on the lambda staying alive.
  options.work = [](GuardedRun& run) { return settleAll(run.page()); };
  options.mask = false;
  return GuardedAction::onClick(button, page, std::move(options));
}

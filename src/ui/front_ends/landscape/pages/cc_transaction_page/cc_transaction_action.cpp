/*
 * Runs the action column for card transactions: void, refund, summary, reprint, tip adjustment and
 * batch close, plus a keypad for the chosen transaction's tip and the batch summary dialog. A
 * press goes through _steps to actionOnClicked, which awaits the method of that button and catches
 * what it throws. The chosen row comes from SelectedCcTransaction, while CcTransaction holds the
 * list and does the work on it. Batch closing nests two more guarded actions, which pass their
 * results through _batchApprover, _batchTipFailures and _closedBatch. The panel may be destroyed
 * while a coroutine waits, so a QPointer is tested before this is used again.
 */
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_action.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "providers/cc_transaction_provider/cc_transaction.h"
#include "services/http/log/log_service.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_list.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/front_ends/landscape/widgets/guarded_steps.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/async/spawn.h"
#include "utils/date_pattern.h"
#include "utils/date_time.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Returned by value: an action keeps working on the row it started with, even if another one is
// selected while it waits.
std::optional<CcTransactionResponse> _actionSelection() { return SelectedCcTransaction::read()->state(); }

// Empty when nobody is signed in, so callers need no check of their own.
QString _signedInNickName() {
  const std::optional<Staff>& staff = StaffService::read()->state();
  return staff ? staff->nickName : QString();
}

// "<translation> : $1.00".
QString _amountMessage(const char* key, double amount) {
  return i18n(QString::fromLatin1(key)) + QStringLiteral(" : ") + MathUtils::currencyFormat(amount);
}

// Starts an alert without waiting for it.
void _alert(QCoro::Task<> shown, QObject* context) { spawn(std::move(shown), context); }

// The print of the summary receipt; the print service returns at once.
void _printSummary(const BatchSummary& summary, const QString& staffName) {
  PrintService::printCreditCardTransactionSummary(summary.details, summary.startTime, summary.isBatchClose, staffName,
                                                  summary.endTime);
}

// A print of a card slip not waited for; a failure is logged.
void _printSlip(CcTransactionResponse transaction, bool forceBoth) {
  // The coroutine takes its data as parameters, not captures. Parameters are copied into the
  // coroutine frame, while captures would go with the temporary lambda as soon as this statement
  // ends, with the print still under way.
  spawn(
      [](CcTransactionResponse t, bool both) -> QCoro::Task<> {
        // Nobody awaits this print, so a failure has to be caught in here; no caller could handle
        // it.
        try {
          co_await PrinterService::printCreditCardTransaction(std::move(t), both, both);
        } catch (const std::exception& e) {
          qCWarning(lcUi) << "card transactions: the slip did not print:" << e.what();
        }
      }(std::move(transaction), forceBoth),
      nullptr);
}

}  // namespace

// --- the batch summary -----------------------------------------------------------------

QList<QStringList> BatchSummaryView::linesOf(const BatchSummary& summary) {
  // One line per detail, then always a totals line, so the result is never empty and its last
  // entry is the totals. The constructor relies on that to pick the bold line. Each line has seven
  // cells in the order of the headings.
  QList<QStringList> lines;
  qint64 count = 0;
  double sales = 0, tips = 0, returns = 0, fees = 0;
  for (const BatchSummaryDetail& d : summary.details) {
    lines.append({d.name, QString::number(d.count), MathUtils::currencyFormat(d.totalSales),
                  MathUtils::currencyFormat(d.totalTips), MathUtils::currencyFormat(d.totalRefunds),
                  MathUtils::currencyFormat(d.totalFees), MathUtils::currencyFormat(d.rowTotal())});
    count += d.count;
    sales += d.totalSales;
    tips += d.totalTips;
    returns += d.totalRefunds;
    fees += d.totalFees;
  }
  // The grand total is sales plus tips less returns; fees have their own column but are not taken
  // off. Sales of 100, tips of 15, returns of 20 and fees of 3 give 95.
  lines.append({i18n("ccTransactionPage.total"), QString::number(count), MathUtils::currencyFormat(sales),
                MathUtils::currencyFormat(tips), MathUtils::currencyFormat(returns), MathUtils::currencyFormat(fees),
                MathUtils::currencyFormat(sales + tips - returns)});
  return lines;
}

// Both ends are turned into local time first. The pattern carries no year.
QString BatchSummaryView::periodOf(const BatchSummary& summary) {
  const QString pattern = QStringLiteral("MMMM dd, h:mm a");
  return DatePattern::format(summary.startTime.toLocal(), pattern) + QStringLiteral(" - ") +
         DatePattern::format(summary.endTime.toLocal(), pattern);
}

BatchSummaryView::BatchSummaryView(BatchSummary summary, QString staffName, QWidget* parent)
    : DialogCard({.key = "BatchSummaryView", .titleLook = TitleLook::none, .radius = 12,
                  .padding = QMargins(24, 20, 24, 20), .spacing = 12},
                 parent),
      _summary(std::move(summary)),
      _staffName(std::move(staffName)) {
  const AppTheme theme = ThemeScope::current();
  auto* titleRow = new QHBoxLayout;
  auto* title = new QLabel(i18n("ccTransactionPage.batchSummary"), this);
  title->setObjectName("BatchSummaryTitle");
  title->setFont(KitStyle::boldFont(theme, 24));
  KitStyle::inkText(title, KitStyle::Ink::text);
  titleRow->addWidget(title);
  // Reads the member, not the parameter: summary has been moved from by now.
  auto* period = new QLabel(periodOf(_summary), this);
  period->setObjectName("BatchSummaryPeriod");
  period->setFont(KitStyle::font(theme, 16));
  KitStyle::inkText(period, KitStyle::Ink::secondaryText);
  titleRow->addSpacing(16);
  titleRow->addWidget(period);
  titleRow->addStretch();
  auto* close = new QPushButton(this);
  close->setObjectName("BatchSummaryClose");
  close->setFlat(true);
  close->setCursor(Qt::PointingHandCursor);
  close->setFixedSize(32, 32);
  KitStyle::themedGlyph(close, DialogCard::kCloseGlyph, 24, [](const AppTheme& t) { return AppTheme::color(t.textColor); });
  connect(close, &QPushButton::clicked, this, [this] {
    // Closing goes through the navigator that shows the dialog, so that whoever awaits showDialog
    // is resumed; without a navigator the click does nothing.
    if (Navigator* nav = Navigator::of(this)) nav->maybePop();
  });
  titleRow->addWidget(close);
  body()->addLayout(titleRow);

  auto* table = new QWidget(this);
  table->setObjectName("BatchSummaryTable");
  auto* grid = new QGridLayout(table);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(6);
  // The headers and the last detail line are ruled below in the divider colour.
  const auto cellFrame = [](KitStyle::Ink text, bool ruled) {
    return KitStyle::FrameStyle{.fill = std::nullopt,
                                .border = ruled ? std::optional(KitStyle::Ink::divider) : std::nullopt,
                                .borderWidth = 2,
                                .text = text,
                                .rules = QStringLiteral("padding-bottom: 6px;"),
                                .borderEdges = Qt::BottomEdge};
  };
  // Makes one fixed-width heading per key. The cells below use the same width, which keeps the
  // columns aligned.
  for (int c = 0; c < kHeaderKeys.size(); ++c) {
    auto* h = new QLabel(i18n(kHeaderKeys[c]), table);
    h->setObjectName(QString("BatchSummaryHeader-%1").arg(c));
    h->setFixedWidth(kColumnWidth);
    h->setFont(KitStyle::boldFont(theme, 16));
    KitStyle::frame(h, cellFrame(KitStyle::Ink::primary, true));
    grid->addWidget(h, 0, c);
  }
  const QList<QStringList> lines = linesOf(_summary);
  for (int r = 0; r < lines.size(); ++r) {
    const bool totals = r == lines.size() - 1;
    // The rule under the last detail separates it from the totals. With 3 details there are 5 grid
    // rows: headings, r = 0 to 2 with the rule at r = 2, and the totals at r = 3. With no details
    // the index would be -1, so no cell is ruled.
    const bool lastDetail = r == lines.size() - 2;
    for (int c = 0; c < lines[r].size(); ++c) {
      auto* cell = new QLabel(lines[r][c], table);
      cell->setObjectName(QString("BatchSummaryCell-%1-%2").arg(r).arg(c));
      cell->setFixedWidth(kColumnWidth);
      cell->setFont(totals ? KitStyle::boldFont(theme, 16) : KitStyle::font(theme, 16));
      KitStyle::frame(cell, cellFrame(KitStyle::Ink::text, lastDetail));
      // Grid row 0 is taken by the headings, hence the shift by one.
      grid->addWidget(cell, r + 1, c);
    }
  }
  body()->addWidget(table);

  auto* printRow = new QHBoxLayout;
  printRow->addStretch();
  auto* print = new Button({.key = "BatchSummaryPrint",
                            .height = 44,
                            .width = 140,
                            .onPressed = [this] { this->print(); },
                            .radius = 6,
                            .text = i18n("ccTransactionPage.print"),
                            .fontSize = 18,
                            .backgroundInk = KitStyle::Ink::primary,
                            .borderInk = KitStyle::Ink::primary},
                           this);
  printRow->addWidget(print);
  body()->addLayout(printRow);
}

// Prints the summary the dialog was given, so the paper matches the screen even if the
// transactions have changed since.
void BatchSummaryView::print() const { _printSummary(_summary, _staffName); }

// --- the panel -------------------------------------------------------------------------

QString CcTransactionAction::cardOrderFirstText() { return i18n("pos.ccTransaction.cardOrderFirst"); }

QString CcTransactionAction::selectToRefundText() { return i18n("pos.ccTransaction.selectToRefund"); }

// The order here is the order from top to bottom in the panel.
QList<CcTransactionAction::ActionButton> CcTransactionAction::buttons() {
  return {ActionButton::delete_, ActionButton::refund, ActionButton::summary,
          ActionButton::print,   ActionButton::tipAdjust, ActionButton::batch};
}

// The name becomes part of both the button's key and its translation key
// "ccTransactionPage.<name>", so changing one here means changing the translations too. The empty
// result after the switch is only reached by a value outside the enum.
QString CcTransactionAction::nameOf(ActionButton button) {
  switch (button) {
    case ActionButton::delete_: return QStringLiteral("delete");
    case ActionButton::refund: return QStringLiteral("refund");
    case ActionButton::summary: return QStringLiteral("summary");
    case ActionButton::print: return QStringLiteral("print");
    case ActionButton::tipAdjust: return QStringLiteral("tipAdjust");
    case ActionButton::batch: return QStringLiteral("batch");
  }
  return {};
}

// Someone voiding a transaction under their own name needs only the void right; for another
// server's transaction full order access is asked for as well. A missing server name is compared
// as an empty one.
QList<StaffPermission> CcTransactionAction::voidPermissions(const std::optional<QString>& serverName,
                                                           const QString& nickName) {
  if (serverName.value_or(QString()) == nickName) return {StaffPermission::voidTransactions};
  return {StaffPermission::fullAccessOrder, StaffPermission::voidTransactions};
}

// A refund without a chosen transaction has nothing of ours to refer to, so it asks for one right
// more.
QList<StaffPermission> CcTransactionAction::refundPermissions(bool hasSelection) {
  if (hasSelection) return {StaffPermission::tipAdjustRefund};
  return {StaffPermission::tipAdjustRefund, StaffPermission::fullAccessOrder};
}

// True, meaning the terminals are left alone, also when the store data or its POS settings are not
// loaded. Terminal batches are closed only when a loaded setting says so.
bool CcTransactionAction::skipsTerminalBatch() {
  const std::shared_ptr<const Data> store = DataService::storeData();
  if (!store || !store->posOtherSetting) return true;
  return !store->posOtherSetting->closesTerminalBatches();
}

CcTransactionAction::CcTransactionAction(QWidget* parent) : QWidget(parent) {
  setObjectName("CcTransactionAction");
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_StyledBackground);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  // This outer action runs without a mask because it asks for a passcode and a confirmation, which
  // a mask would cover. The two inner ones ask nothing and keep the default.
  _batchAsk = new GuardedAction(this, {.name = QStringLiteral("CcTransactionBatchAsk"),
                                       .work = [this](GuardedRun&) { return _askAndBatchClose(); },
                                       .mask = false});
  _batchTips = new GuardedAction(this, {.name = QStringLiteral("CcTransactionBatchTips"),
                                        .work = [this](GuardedRun&) { return _adjustTipsFirst(); }});
  _batchClose = new GuardedAction(this, {.name = QStringLiteral("CcTransactionBatchClose"),
                                         .work = [this](GuardedRun&) { return _closeBatch(); }});
  // Every button runs through one guarded action: one at a time, whichever was pressed; the
  // others wait meanwhile. The steps show their own outcome (their dialogs stay answerable).
  _steps = new GuardedSteps(this, {.name = QStringLiteral("CcTransactionActions"), .mask = false});
  // Follows the running state for the buttons that exist at that moment. They are held as
  // QPointers since _build deletes and replaces them.
  connect(_steps->action(), &GuardedAction::runningChanged, this, [this](bool running) {
    for (const QPointer<QAbstractButton>& button : std::as_const(_buttons))
      if (button) button->setEnabled(!running);
  });
  // The rights decide whether the keypad is there, so a change of the signed-in staff rebuilds the
  // panel.
  ScreenWatch::follow(this, {.holders = {StaffService::providerName}}, [this] { _build(); });
  // Has to come after _steps is made, because _build asks it whether an action is running.
  _build();
}

bool CcTransactionAction::isBusy() const { return _steps->isRunning(); }

// Every button goes through here, so two different actions cannot overlap either, such as a refund
// during a void.
bool CcTransactionAction::press(ActionButton button) {
  return _steps->runShown([this, button] { return actionOnClicked(button); });
}

// Clears the panel and builds it anew, both at construction and on each change ScreenWatch
// reports. It can therefore run in the middle of an action.
void CcTransactionAction::_build() {
  const AppTheme theme = ThemeScope::current();
  KitStyle::frame(this, {.fill = KitStyle::Ink::primaryLight});
  // takeAt hands over only the layout item, so widget and item are released separately. The widget
  // goes through deleteLater because the rebuild may have been set off from one of its own
  // signals.
  while (QLayoutItem* item = layout()->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  auto* scroll = new QScrollArea(this);
  KitStyle::clearScroll(scroll);
  scroll->setWidgetResizable(true);
  auto* column = new QWidget;
  auto* rows = new QVBoxLayout(column);
  rows->setContentsMargins(10, 10, 10, 10);
  rows->setSpacing(10);
  // Emptied before the new buttons are added, so that the running state is applied to the current
  // set only.
  _buttons.clear();
  for (const ActionButton b : buttons()) {
    const QString name = nameOf(b);
    auto* button = new Button({.key = "CcTransactionAction-" + name,
                                .height = kButtonHeight,
                                .onPressed = [this, b] { press(b); },
                                .radius = 4,
                                .text = i18n("ccTransactionPage." + name),
                                .fontSize = 16,
                                .backgroundInk = b == ActionButton::batch ? KitStyle::Ink::primaryDark : KitStyle::Ink::primary,
                                .borderInk = b == ActionButton::batch ? KitStyle::Ink::primaryDark : KitStyle::Ink::primary},
                               column);
    // runningChanged reports changes only. Buttons built while an action runs would otherwise stay
    // enabled until it ends.
    if (_steps->isRunning()) button->setEnabled(false);
    _buttons.append(button);
    rows->addWidget(button);
  }
  rows->addStretch();
  scroll->setWidget(column);
  layout()->addWidget(scroll);
  // Without the right to adjust tips there is no keypad, and so no way in this panel to edit a
  // tip.
  if (ccTransactionStaffMayAdjustTips()) {
    auto* keypad = new Keypad([this] { onKeypadBackspace(); }, [this](const QString& key) { onKeypadDigits(key); },
                              {.childAspectRatio = 1, .spacing = 8}, this);
    keypad->setObjectName("CcTransactionKeypad");
    keypad->setContentsMargins(10, 0, 10, 10);
    layout()->addWidget(keypad);
  }
}

// Edits a copy of the chosen transaction and writes it back to two places: the selection, which
// the next key press reads, and the list, which holds the tips to be adjusted. Updating only one
// would let them disagree. Without a selection the key is ignored.
void CcTransactionAction::onKeypadDigits(const QString& digits) {
  std::optional<CcTransactionResponse> chosen = _actionSelection();
  if (!chosen) return;
  chosen->tipAmount = CcTransactionTipEntry::appendDigits(chosen->tipAmount, digits);
  SelectedCcTransaction::read()->setState(*chosen);
  CcTransaction::read()->setTransaction(*chosen);
}

// The counterpart of onKeypadDigits, with the same two writes.
void CcTransactionAction::onKeypadBackspace() {
  std::optional<CcTransactionResponse> chosen = _actionSelection();
  if (!chosen) return;
  chosen->tipAmount = CcTransactionTipEntry::backspace(chosen->tipAmount);
  SelectedCcTransaction::read()->setState(*chosen);
  CcTransaction::read()->setTransaction(*chosen);
}

// Opens the passcode step for the given rights and yields the staff member who approved. An empty
// result means no approval, and the callers then stop without a message.
QCoro::Task<std::optional<Staff>> CcTransactionAction::checkPermission(QList<StaffPermission> permissions) {
  PosStaffPasscode::Options options;
  options.permissions = std::move(permissions);
  options.checkCurrentStaff = true;
  co_return co_await PosStaffPasscode::open(Navigator::rootOf(this), std::move(options));
}

// The single place where exceptions from the actions end up, so the methods below may let a failed
// request pass through them.
QCoro::Task<> CcTransactionAction::actionOnClicked(ActionButton button) {
  try {
    switch (button) {
      case ActionButton::delete_: co_await voidTransaction(); break;
      case ActionButton::refund: co_await refund(); break;
      case ActionButton::summary: co_await summary(); break;
      case ActionButton::print: co_await reprint(); break;
      case ActionButton::tipAdjust: co_await tipAdjust(); break;
      case ActionButton::batch: co_await batchClose(); break;
    }
  } catch (const std::exception& e) {
    // The store-server client has shown its failure.
    qCWarning(lcUi) << "card transactions: the action failed:" << e.what();
    // An action that threw may have left its loading mask up, which would block the screen.
    LoadingWidget::dismiss();
  }
}

namespace {

// "Visa ending 1111", or the translation of "the card" when the record names none.
QString _cardWords(QString type, const QString& number) {
  // Puts the two parts together with a space only when both are there. A blank type with a number
  // gives just the "ending" words, a type without a number just the type.
  QString card = type.trimmed();
  if (!number.isEmpty())
    card += (card.isEmpty() ? QString() : QStringLiteral(" ")) + i18n("ccTransactionPage.cardEnding", {{"last", number.right(4)}});
  return card.isEmpty() ? i18n("ccTransactionPage.theCard") : card;
}

}  // namespace

QString CcTransactionAction::voidRefusedMessage(const CcTransactionResponse& transaction) {
  return i18n("ccTransactionPage.voidRefused", {{"card", _cardWords(transaction.cardType, transaction.cardNum)},
                                                {"amount", MathUtils::currencyFormat(transaction.totalAmount)}});
}

QString CcTransactionAction::voidNotRecordedMessage(const CcTransactionResponse& transaction) {
  return i18n("ccTransactionPage.voidNotRecorded", {{"card", _cardWords(transaction.cardType, transaction.cardNum)},
                                                    {"amount", MathUtils::currencyFormat(transaction.totalAmount)}});
}

// Two sentences: what was refunded to which card, then whether the record was kept for sending
// again. The second tells the manager whether anything is left to do by hand, so kept must be the
// real result of keepRefund.
QString CcTransactionAction::refundNotRecordedMessage(const PaymentResponse& response, bool kept) {
  const QString card = _cardWords(response.cardType.value_or(QString()), response.cardNum.value_or(QString()));
  return i18n("ccTransactionPage.refundNotRecorded", {{"amount", MathUtils::currencyFormat(response.totalAmount)}, {"card", card}}) +
         QStringLiteral(" ") + i18n(kept ? "ccTransactionPage.refundKept" : "ccTransactionPage.refundNotKept");
}

// Checks the transaction, gets approval, asks for confirmation, voids, and then deals with three
// outcomes: refused, recorded, or voided without a record in the store. Refused ends with an
// alert; the last one loops until the record is sent or the manager puts it off.
QCoro::Task<> CcTransactionAction::voidTransaction() {
  QPointer<CcTransactionAction> self(this);
  const std::optional<CcTransactionResponse> chosen = _actionSelection();
  if (!chosen) co_return;
  // A transaction whose returned flag is missing counts as returned and is not voided.
  if (chosen->isBatchClosed || chosen->isVoid() || chosen->isReturned.value_or(true)) co_return;
  const QList<StaffPermission> rights = voidPermissions(chosen->serverName, _signedInNickName());
  const std::optional<Staff> approver = co_await checkPermission(rights);
  if (!self || !approver) co_return;
  // Payments of a card order carry this text as their invoice number. They are turned away here
  // with a message, after the approval but before anything reaches the terminal.
  if (chosen->invoiceNumber == QLatin1String("Card Order")) {
    const QString told = cardOrderFirstText();
    co_await InfoAlert::show(this, told);
    co_return;
  }
  // EBT transactions are left alone, without a message.
  if (chosen->transactionType.value_or(QString()) == QLatin1String("ebt")) co_return;
  const std::optional<bool> yes = co_await ConfirmDialog::show(Navigator::rootOf(this), i18n("ccTransactionPage.notice"),
                                                               i18n("ccTransactionPage.deleteTransaction"), false);
  if (!self || !yes.value_or(false)) co_return;
  LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
  CcTransaction::VoidOutcome outcome = CcTransaction::VoidOutcome::refused;
  const std::shared_ptr<CcTransaction> holder = CcTransaction::read();
  try {
    outcome = co_await holder->voidTransaction(*chosen, approver->nickName);
  } catch (...) {
    // The mask is taken down before the exception travels on to actionOnClicked, which logs it.
    LoadingWidget::dismiss();
    throw;
  }
  LoadingWidget::dismiss();
  if (!self) co_return;
  if (outcome == CcTransaction::VoidOutcome::refused) {
    _alert(FailedAlert::show(this, voidRefusedMessage(*chosen)), this);
    co_return;
  }
  // The card is voided at its terminal but the store has no record of it: the manager is told
  // (the row still reads as charged), and may send the kept record again now.
  while (outcome == CcTransaction::VoidOutcome::notRecorded) {
    const std::optional<bool> again =
        co_await NoticeDialog::show(this, voidNotRecordedMessage(*chosen), i18n("ccTransactionPage.voidNotRecorded.later"),
                                    i18n("ccTransactionPage.voidNotRecorded.retry"));
    // Choosing "later" or closing the notice ends the action without a success message; the record
    // stays kept.
    if (!self || !again.value_or(false)) co_return;
    LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
    co_await holder->sendKeptVoids();
    LoadingWidget::dismiss();
    if (!self) co_return;
    // sendKeptVoids returns no result, so success is read from whether this transaction's record
    // is still kept. If it is, outcome stays notRecorded and the question comes again.
    if (!CcTransaction::voidKept(chosen->posReferenceNumber)) outcome = CcTransaction::VoidOutcome::recorded;
  }
  _alert(SuccessfulAlert::show(this, _amountMessage("ccTransactionPage.voidSuccess", chosen->totalAmount)), this);
}

// Approval, amount, terminal, then the store's record, in that order: the store is told only of a
// refund the terminal has made. A failure at the terminal ends with its message, while a failure
// to record afterwards is handled as a refund that did happen.
QCoro::Task<> CcTransactionAction::refund() {
  QPointer<CcTransactionAction> self(this);
  const QString terminalType = PaymentTerminalService::storedTerminalType();
  const std::optional<CcTransactionResponse> chosen = _actionSelection();
  // For this terminal type a refund needs a chosen transaction, so staff are told before being
  // asked for a passcode. Other types go on without one, with an empty reference.
  if (terminalType == QLatin1String("magtek") && !chosen) {
    const QString told = selectToRefundText();
    co_await InfoAlert::show(this, told);
    co_return;
  }
  const QList<StaffPermission> rights = refundPermissions(chosen.has_value());
  const std::optional<Staff> approver = co_await checkPermission(rights);
  if (!self || !approver) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.ccTransaction.refundAmount");
  asked.inputType = QStringLiteral("money");
  Navigator* nav = Navigator::rootOf(this);
  if (!nav) co_return;
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)), DialogOptions().named("refundAmount"));
  // A closed popup gives an invalid or null answer, which ends the refund before the terminal is
  // involved.
  if (!self || !answer.isValid() || answer.isNull()) co_return;
  bool ok = false;
  const double amount = answer.toDouble(&ok);
  if (!ok) co_return;
  if (terminalType.isEmpty()) co_return;
  // A refund to a card without a transaction of ours is logged with whoever approved it.
  if (!chosen)
    LogService::info(QStringLiteral("Refund without a transaction: %1 approved by %2 (staff %3), signed in: %4")
                         .arg(MathUtils::currencyFormat(amount), approver->nickName, QString::number(approver->id.value_or(0)),
                              _signedInNickName()));
  LoadingWidget::showLoading(i18n("kiosk.creditCard.insertCard"), LoadingWidget::MaskType::black);
  const std::shared_ptr<SecondaryScreenService> secondary = SecondaryScreenService::read();
  co_await secondary->showSecondaryScreenReceiptPage();
  CustomerFacingDisplayRelay::showSwipeCardOnSecondDisplay();
  PaymentResult result;
  try {
    // No temporaries in the awaited expression: GCC may destroy them twice.
    const QString reference = chosen ? chosen->refNum.value_or(QString()) : QString();
    result = co_await PaymentTerminalService::refundCC(terminalType, reference, amount);
  } catch (const std::exception& e) {
    // The exception becomes an ordinary failed result, so the clean-up of the mask and the
    // customer's screen below runs on both paths and the message is shown in one place.
    result = PaymentResult::failure(QString::fromUtf8(e.what()));
  }
  LoadingWidget::dismiss();
  // Undoes the two display changes made before the terminal call, whatever the result was.
  // Skipping it would leave the customer's screen asking for a card.
  co_await secondary->showSecondaryScreenMainPage();
  CustomerFacingDisplayRelay::resetSecondDisplay();
  if (!self) co_return;
  if (!result.isSuccess) {
    _alert(FailedAlert::show(this, result.message), this);
    co_return;
  }
  const PaymentResponse response = result.response ? *result.response : PaymentResponse{};
  CcTransactionResponse stored;
  try {
    stored = co_await CreditCardService::refundCC(approver->nickName, response);
  } catch (const std::exception& e) {
    // Only logged here; the isRecord check below decides what happens next, for an exception as
    // well as for an answer that is no record.
    qCWarning(lcUi) << "card transactions: the refund the terminal made is not recorded:" << e.what();
  }
  if (!CreditCardService::isRecord(stored)) {
    // The money went back on the card: the manager is told, the slip prints from the terminal's
    // answer, and the record is kept and sent again when this page opens next.
    const bool kept = CreditCardService::keepRefund(approver->nickName, response);
    // Only the alert needs the panel. Keeping the record and printing the slip go ahead even if
    // the page was closed during the request.
    if (self) _alert(FailedAlert::show(this, refundNotRecordedMessage(response, kept)), this);
    _printSlip(CreditCardService::slipOf(response), false);
    co_return;
  }
  if (!self) co_return;
  _alert(SuccessfulAlert::show(this, _amountMessage("ccTransactionPage.refundSuccess", stored.totalAmount)), this);
  _printSlip(stored, false);
  const std::shared_ptr<CcTransaction> holder = CcTransaction::read();
  // The refund is a new entry in the store, so the list is loaded again to show it.
  co_await holder->reloadTransactions();
}

// Shows the totals as they stand now without closing anything. They are computed before the dialog
// opens, so the dialog does not follow later changes.
QCoro::Task<> CcTransactionAction::summary() {
  const BatchSummary computed = CcTransaction::read()->getSummary();
  Navigator* nav = Navigator::rootOf(this);
  if (!nav) co_return;
  co_await nav->showDialog(new BatchSummaryView(computed, _signedInNickName()), DialogOptions().named("batchSummary"));
}

QCoro::Task<> CcTransactionAction::reprint() {
  const std::optional<CcTransactionResponse> chosen = _actionSelection();
  if (!chosen) co_return;
  // Waited for, so that a second tap meanwhile prints nothing more.
  const CcTransactionResponse slip = *chosen;
  try {
    co_await PrinterService::printCreditCardTransaction(slip, true, true);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card transactions: the slip did not print:" << e.what();
  }
}

// Sends the tips entered on the keypad for all transactions the holder finds to adjust, not just
// for the chosen one; the holder answers with the number that failed.
QCoro::Task<> CcTransactionAction::tipAdjust() {
  QPointer<CcTransactionAction> self(this);
  const QList<StaffPermission> rights{StaffPermission::tipAdjustBatchClose};
  const std::optional<Staff> approver = co_await checkPermission(rights);
  if (!self || !approver) co_return;
  const std::shared_ptr<CcTransaction> holder = CcTransaction::read();
  const int failed = co_await holder->tipAdjust();
  if (!self) co_return;
  // Cleared whether or not some failed, so that further key presses do not change a tip that was
  // just sent.
  SelectedCcTransaction::read()->setState(std::nullopt);
  if (failed == 0) {
    _alert(SuccessfulAlert::show(this, i18n("ccTransactionPage.tipAdjustSuccess")), this);
  } else {
    _alert(FailedAlert::show(this, QString::number(failed) + u' ' + i18n("ccTransactionPage.tipAdjustFailed")), this);
  }
}

// Only starts the guarded action; its answer is not used, since the steps inside show their own
// outcome.
QCoro::Task<> CcTransactionAction::batchClose() { co_await _batchAsk->run(); }

// The whole close in order: approval, confirmation, tips, a second question if some tips failed,
// the close itself, receipt, summary dialog, reload. Each step runs only if the one before allowed
// it. It answers "dropped" on every path, even after a finished close, so the answer says nothing
// about success.
QCoro::Task<ActionAnswer> CcTransactionAction::_askAndBatchClose() {
  QPointer<CcTransactionAction> self(this);
  const QList<StaffPermission> rights{StaffPermission::tipAdjustBatchClose};
  const std::optional<Staff> approver = co_await checkPermission(rights);
  if (!self || !approver) co_return ActionAnswer::dropped();
  Navigator* nav = Navigator::rootOf(this);
  if (!nav) co_return ActionAnswer::dropped();
  const std::optional<bool> sure = co_await ConfirmDialog::show(nav, i18n("ccTransactionPage.notice"),
                                                                i18n("ccTransactionPage.sureBatchClose"), false);
  if (!self || !sure.value_or(false)) co_return ActionAnswer::dropped();
  // Must be set before _batchClose runs, because _closeBatch takes no arguments and gives up
  // without an approver.
  _batchApprover = approver;
  // The run is awaited first and self tested after it, so the member reads that follow happen only
  // on a living panel.
  if (co_await _batchTips->run() != ActionEnd::accepted || !self) co_return ActionAnswer::dropped();
  // With, say, 2 failed tips the staff may still go on, and the batch then closes without those
  // adjustments; at 0 no question is asked.
  if (_batchTipFailures > 0) {
    // Asked with the mask down, so that the question can be answered.
    const std::optional<bool> goOn =
        co_await ConfirmDialog::show(Navigator::rootOf(this), i18n("notice"), i18n("continueBatchClose"), false);
    if (!self || !goOn.value_or(false)) co_return ActionAnswer::dropped();
  }
  // An accepted run must also have left a summary, since the lines below dereference it.
  if (co_await _batchClose->run() != ActionEnd::accepted || !self || !_closedBatch) co_return ActionAnswer::dropped();
  const BatchSummary closed = *_closedBatch;
  // Copied out and cleared, so that this summary cannot be taken for the result of a later close.
  _closedBatch.reset();
  _printSummary(closed, approver->nickName);
  nav = Navigator::rootOf(this);
  if (!nav) co_return ActionAnswer::dropped();
  // Cannot be dismissed by tapping beside it, so the reload below waits until staff close it on
  // purpose.
  co_await nav->showDialog(new BatchSummaryView(closed, approver->nickName),
                           DialogOptions().named("batchSummary").dismissible(false).barrier(Qt::transparent));
  if (!self) co_return ActionAnswer::dropped();
  // Loaded again after the dialog closes, because the batch close has changed the state of the
  // listed transactions.
  co_await CcTransaction::read()->getTransactions(std::nullopt);
  co_return ActionAnswer::dropped();
}

// First masked step of the close. Failed adjustments are a count for the caller to ask about,
// while an exception is answered as dropped, which stops the close altogether.
QCoro::Task<ActionAnswer> CcTransactionAction::_adjustTipsFirst() {
  try {
    _batchTipFailures = co_await CcTransaction::read()->handleTipAdjustBeforeBatchClose();
  } catch (const std::exception& e) {
    // The store-server client has shown its failure; nothing is closed.
    qCWarning(lcUi) << "card transactions: the tips were not adjusted:" << e.what();
    co_return ActionAnswer::dropped();
  }
  co_return ActionAnswer::accepted();
}

// Second masked step of the close. It reports success only with a summary in _closedBatch; on the
// other paths that member stays empty.
QCoro::Task<ActionAnswer> CcTransactionAction::_closeBatch() {
  // Cleared before anything can fail, so a summary from an earlier run never passes for this
  // one's.
  _closedBatch.reset();
  if (!_batchApprover) co_return ActionAnswer::dropped();
  std::optional<BatchSummary> closed;
  try {
    // The batch is closed under the name of whoever approved it, who need not be the person signed
    // in.
    closed = co_await CcTransaction::read()->batchClose(skipsTerminalBatch(), _batchApprover->nickName);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card transactions: the batch was not closed:" << e.what();
    co_return ActionAnswer::dropped();
  }
  // Without a summary the holder has told what stopped the close (a capture that failed …).
  if (!closed) co_return ActionAnswer::dropped();
  _closedBatch = closed;
  co_return ActionAnswer::accepted();
}

}  // namespace landscape

// Voiding a gift card order from its history: the rights asked, the cards' balances reversed on
// the cloud, each card payment voided on its terminal, then the card order on the store server.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_gift_card_history_page.h"

#include "extensions/date_time_extension.h"
#include "models/gift_card/gift_card_transaction.h"
#include "services/cloud_service/cloud_service.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_order_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/payment/kept_writes.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

QString CardOrderGiftCardHistoryPage::reversalKey(const CardOrderDetail& line) {
  return line.id.isEmpty() ? QStringLiteral("card:") + line.cardNumber : line.id;
}

bool CardOrderGiftCardHistoryPage::canVoid(const CardOrder& order, const DateTime& now) {
  return order.created && DateTimeExtension::isWithinHours(*order.created, now);
}

QList<StaffPermission> CardOrderGiftCardHistoryPage::voidRights(const CardOrder& order,
                                                                const std::optional<Staff>& signedIn) {
  if (signedIn && order.createdBy == signedIn->nickName) return {StaffPermission::voidOrders};
  return {StaffPermission::fullAccessOrder, StaffPermission::voidOrders};
}

QCoro::Task<> CardOrderGiftCardHistoryPage::handleVoid(CardOrder::Ptr order) {
  QPointer<CardOrderGiftCardHistoryPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || !order) co_return;
  const std::optional<Staff> signedIn = StaffService::read()->state();
  if (!canVoid(*order, Clock::instance().now())) {
    const QString refused = i18n("cardOrderPage.todayVoidOnly");
    QCoro::Task<> alert = InfoAlert::show(this, refused);
    co_await std::move(alert);
    co_return;
  }
  PosStaffPasscode::Options asked;
  asked.permissions = voidRights(*order, signedIn);
  asked.checkCurrentStaff = true;
  QCoro::Task<std::optional<Staff>> passcode = PosStaffPasscode::open(nav, std::move(asked));
  const std::optional<Staff> approver = co_await std::move(passcode);
  if (!self || !approver) co_return;
  QCoro::Task<> voided = voidOrder(order, *approver);
  co_await std::move(voided);
}

namespace {

// What a void had done when it stopped, for the message that says so.
QString _voidDone(bool balancesReversed, const QStringList& cardsVoided) {
  QStringList done;
  if (balancesReversed) done.append(i18n("cardOrderPage.balancesReversed"));
  if (!cardsVoided.isEmpty()) {
    QVariantMap cards;
    cards.insert(QStringLiteral("cards"), cardsVoided.join(", "));
    done.append(i18n("cardOrderPage.cardsVoided", cards));
  }
  QVariantMap args;
  args.insert(QStringLiteral("done"), done.join("; "));
  return i18n("cardOrderPage.voidStopped", args);
}

// A card transaction can be voided on its terminal only with the terminal's type, address, port
// and its own number.
bool _voidable(const CcTransactionResponse& card) {
  return !card.creditTerminalType.value_or(QString()).isEmpty() && !card.terminalIP.value_or(QString()).isEmpty() &&
         !card.terminalPort.value_or(QString()).isEmpty() && !card.refNum.value_or(QString()).isEmpty();
}

}  // namespace

QCoro::Task<> CardOrderGiftCardHistoryPage::voidOrder(CardOrder::Ptr order, Staff approver) {
  QPointer<CardOrderGiftCardHistoryPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || !order) co_return;
  // The store's void reasons, its default chosen first; dismissed, nothing is voided.
  const std::optional<QString> chosen = co_await DeleteReasonView::show(nav, QStringLiteral("order"));
  if (!self || !chosen) co_return;
  const QString reason = *chosen;
  const QString waiting = i18n("cardOrderPage.voidingWait");
  // The void goes on to its end once it started, whether or not the page stays: the card order is
  // released and the mask dismissed on every road, and what moved is told on the page, or on the
  // root navigator once the page went.
  QPointer<QWidget> root(Navigator::rootOf(this));
  const auto tellOn = [self, root]() -> QWidget* { return self ? static_cast<QWidget*>(self.data()) : root.data(); };
  LoadingWidget::showLoading(waiting, LoadingWidget::MaskType::black);
  if (order->cardOrderType != CardOrderService::kGiftCard) {
    LoadingWidget::dismiss();
    co_return;
  }
  const QString orderId = order->id.value_or(QString());

  // 1. The cards' balances on the cloud, but for those an earlier run of this void took back.
  KeptWrites reversedFile(kReversedCardsFile);
  const std::optional<Json> earlier = reversedFile.get(orderId);
  QStringList alreadyReversed;
  if (earlier && (*earlier)["lines"].is_array())
    for (const Json& key : (*earlier)["lines"])
      if (key.is_string()) alreadyReversed.append(QString::fromStdString(key.get<std::string>()));
  QList<GiftCardTransaction> reversals;
  QStringList reversing;
  for (const CardOrderDetail::Ptr& line : order->detailsList) {
    if (!line) continue;
    if (alreadyReversed.contains(reversalKey(*line))) continue;
    reversing.append(reversalKey(*line));
    GiftCardTransaction t;
    t.cardNumber = line->cardNumber;
    t.amt = line->totalAmount;
    t.balance = line->totalAmount;
    t.issueBy = approver.id.value_or(0);
    t.voidCard();
    reversals.append(t);
  }
  bool reversed = reversals.isEmpty();
  if (!reversed) {
    try {
      const CloudService cloud;  // lives as long as the call
      // One id for this card order's reversal: a retry after a lost answer is applied once.
      QCoro::Task<bool> adjust = cloud.adjustGiftCard(reversals, QStringLiteral("card-order/%1/void-reversal").arg(orderId));
      reversed = co_await std::move(adjust);
    } catch (const std::exception& e) {
      qCInfo(lcUi) << "gift card void: the cloud did not take the reversal:" << e.what();
    }
    if (reversed) {
      Json lines = Json::array();
      for (const QString& key : alreadyReversed + reversing) lines.push_back(key.toStdString());
      if (!reversedFile.put(orderId, Json{{"lines", lines}}))
        qCWarning(lcUi) << "gift card void: the cards reversed could not be kept; a second void would take them again";
    }
  }
  if (!reversed) {
    LoadingWidget::dismiss();
    const QString failed = i18n("cardOrderPage.giftCardVoidFailed");
    if (QWidget* where = tellOn()) {
      QCoro::Task<> alert = FailedAlert::show(where, failed);
      co_await std::move(alert);
    }
    co_return;
  }

  // 2. The card payments, each on its terminal; the first that stays charged stops the void.
  QList<CcTransactionResponse> cards;
  bool cardsKnown = true;
  try {
    QCoro::Task<QList<CcTransactionResponse>> read = CreditCardService::getCardOrderCreditCardTransactions(orderId);
    cards = co_await std::move(read);
  } catch (const std::exception& e) {
    cardsKnown = false;  // whether a card was paid is not known: nothing more is voided
    qCInfo(lcUi) << "gift card void: the card payments could not be read:" << e.what();
  }
  QStringList cardsVoided;
  bool cardsDone = cardsKnown;
  for (const CcTransactionResponse& card : cards) {
    if (card.isVoid()) continue;  // voided by an earlier run of this void
    bool confirmed = false;
    if (_voidable(card)) {
      try {
        QCoro::Task<bool> onTerminal = PaymentTerminalService::voidCC(
            card.creditTerminalType.value_or(QString()), card.terminalIP.value_or(QString()), card.posReferenceNumber,
            card.refNum.value_or(QString()), card.totalAmount);
        confirmed = co_await std::move(onTerminal);
      } catch (const std::exception& e) {
        qCInfo(lcUi) << "gift card void: the terminal did not void a card:" << e.what();
      }
    }
    if (!confirmed) {
      const QString failed = i18n("alert.voidFailed") + " " + card.cardNum + ", " + i18n("alert.contactBrelmPOS");
      if (QWidget* where = tellOn()) spawn(FailedAlert::show(where, failed), where);
      cardsDone = false;
      break;
    }
    cardsVoided.append(card.cardNum);
    CcTransactionResponse recorded;
    bool kept = false;
    try {
      QCoro::Task<CcTransactionResponse> record = CreditCardService::voidCC(approver.nickName, card.posReferenceNumber);
      recorded = co_await std::move(record);
      kept = !recorded.posReferenceNumber.isEmpty();
    } catch (const std::exception& e) {
      qCInfo(lcUi) << "gift card void: the store server did not record a card void:" << e.what();
    }
    if (kept) {
      if (QWidget* where = tellOn())
        spawn(SuccessfulAlert::show(where, i18n("alert.voidSuccess") + " " + card.cardNum), where);
      spawn(
          [](CcTransactionResponse r) -> QCoro::Task<> {
            try {
              QCoro::Task<PrintReport> print = PrintService::printCreditCardTransaction(std::move(r));
              co_await std::move(print);
            } catch (const std::exception& e) {
              qCWarning(lcUi) << "gift card void: the card receipt did not print:" << e.what();
            }
          }(recorded),
          nullptr);
    }
  }

  // 3. The card order on the store server, only when no card payment of it is still charged.
  if (cardsDone) {
    bool voided = false;
    try {
      QCoro::Task<CardOrder::Ptr> lock = CardOrderService::lockOrder(orderId);
      const CardOrder::Ptr locked = co_await std::move(lock);
      if (locked) {
        QCoro::Task<bool> voiding = CardOrderService::voidCardOrder(approver.nickName, reason);
        voided = co_await std::move(voiding);
      }
    } catch (const std::exception& e) {
      qCInfo(lcUi) << "gift card void: the store server did not void the card order:" << e.what();
    }
    if (!voided) {
      if (QWidget* where = tellOn())
        spawn(FailedAlert::show(where, i18n("alert.voidError") + " " + _voidDone(true, cardsVoided)), where);
    } else {
      reversedFile.remove(orderId);
      if (order->doesPaymentOfTypeExist())
        spawn(
            []() -> QCoro::Task<> {
              try {
                QCoro::Task<PrintReport> drawer = PrintService::openCashDrawer();
                co_await std::move(drawer);
              } catch (const std::exception& e) {
                qCWarning(lcUi) << "gift card void: the drawer did not open:" << e.what();
              }
            }(),
            nullptr);
      CardOrder::Ptr held;
      try {
        QCoro::Task<CardOrder::Ptr> read = CardOrderService::getOrder();
        held = co_await std::move(read);
      } catch (const std::exception& e) {
        qCInfo(lcUi) << "gift card void: the voided card order could not be read:" << e.what();
      }
      if (held)
        spawn(
            [](CardOrder printed) -> QCoro::Task<> {
              try {
                QCoro::Task<PrintReport> print = PrintService::printCardOrder(std::move(printed));
                co_await std::move(print);
              } catch (const std::exception& e) {
                qCWarning(lcUi) << "gift card void: the voided card order did not print:" << e.what();
              }
            }(*held),
            nullptr);
    }
  } else {
    // A card that stays charged keeps the card order as it is, so that it can be voided again.
    if (QWidget* where = tellOn()) spawn(FailedAlert::show(where, _voidDone(true, cardsVoided)), where);
  }

  // 4. Released whatever happened, and the day read again.
  try {
    QCoro::Task<bool> unlock = CardOrderService::unlockOrder();
    co_await std::move(unlock);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "gift card void: the card order was not released:" << e.what();
  }
  LoadingWidget::dismiss();
  if (!self) co_return;
  QCoro::Task<> reload = self->loadHistory();
  co_await std::move(reload);
}

}  // namespace landscape

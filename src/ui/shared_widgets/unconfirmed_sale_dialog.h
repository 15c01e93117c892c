#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <variant>

#include "services/store/payment/tender_gate.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "utils/json.h"

// A manager settles a card sale the terminal did not confirm, after looking at the terminal: the
// order's open sales (amount, tip, time, terminal and reference), each with "Not charged" and
// "Record as charged", and Close. The dialog closes with the chosen sale's key and whether it
// was charged (a map of kKey and kCharged), or with nothing.
class UnconfirmedSaleDialog : public DialogCard {
  Q_OBJECT
 public:
  static inline const QString kRouteName = QStringLiteral("UnconfirmedSaleDialog");
  static inline const QString kKey = QStringLiteral("key");
  static inline const QString kCharged = QStringLiteral("charged");

  explicit UnconfirmedSaleDialog(const QList<Json>& sales, QWidget* parent = nullptr);

  // The road every payment page takes before a new tender of an order: with no sale of it that
  // the terminal did not confirm (the store server asked first), true at once. Otherwise the
  // dialog over `context`'s navigator, and the manager whose passcode is then entered settles
  // the chosen sale: one not charged is settled in the card journal under the manager's name;
  // one charged is recorded on the order as a card payment (kept by the journal until the store
  // server holds it). True when the order's tenders are open again and the tender that asked
  // may go on; a sale recorded as charged changed the balance, so that tender stops there.
  static QCoro::Task<bool> settleFirst(QWidget* context, QString orderId);

  // A tender's entry into its order's gate (TenderGate::enter) on every payment page: refused
  // because a card sale of the order was not confirmed by the terminal, the sale is shown to
  // settle first (settleFirst over `context`) and, once settled, the gate is asked again. The
  // pass, or the text key of the refusal to tell; an empty key when the dialog already told it
  // (the manager closed it, or recorded the sale as charged).
  static QCoro::Task<std::variant<TenderGate::Pass, QString>> enterSettlingFirst(QWidget* context, QString orderId,
                                                                                 TenderGate::Tender tender);

  // The staff settings' road to the card sales the terminal did not confirm, of every order of
  // this terminal: on a self-order device the guest has gone, and no payment page of the order
  // is left to settle them from. Each order's sales (the store server asked first) are shown to
  // settle in turn, as settleFirst does, the manager's passcode included; when none waits, the
  // screen says so. Accepted once none is left; dropped when the manager stopped.
  static QCoro::Task<ActionAnswer> settleAll(QWidget* context);
  // The settings button's guarded run of settleAll over `page` (the screen stays usable: the
  // dialog and the passcode pad are the run's).
  static GuardedAction* attachSettleAll(QAbstractButton* button, QWidget* page);
  // The settings row's button: the front end's look (key and lengths) with the settle text,
  // attached as above.
  static PrimaryColorButton* settleAllButton(PrimaryColorButton::Options look, QWidget* parent, QWidget* page);
  // The text keys of the settings row.
  static inline const QString kSettleRowKey = QStringLiteral("cardSale.settleRow");
  static inline const QString kSettleButtonKey = QStringLiteral("cardSale.settleButton");
  static inline const QString kNoneToSettleKey = QStringLiteral("cardSale.noneToSettle");
};

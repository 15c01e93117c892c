#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <variant>

#include "services/store/payment/tender_gate.h"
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
};

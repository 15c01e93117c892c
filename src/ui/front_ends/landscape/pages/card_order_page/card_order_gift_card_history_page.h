#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "models/card_order/card_order.h"
#include "models/staff/staff.h"
#include "models/staff/staff_permission.h"
#include "utils/date_time.h"

class QVBoxLayout;

namespace landscape {

// The order-history tab of the gift-card page: the gift-card card orders of one day (today
// until a day is chosen, back to 30 days ago), newest first; a tap opens a card order's preview.
class CardOrderGiftCardHistoryPage : public QWidget {
  Q_OBJECT
 public:
  explicit CardOrderGiftCardHistoryPage(QWidget* parent = nullptr);

  // The cards whose balance a void already took back, by card order: a void that stopped half
  // way and runs again takes nothing from them a second time.
  static inline const QString kReversedCardsFile = QStringLiteral("kept_gift_card_reversals.json");
  // The key of a card order's line in that record: the line's id, else its card number.
  static QString reversalKey(const CardOrderDetail& line);

  // Time, cashier, status, cards, payment and total of one card order.
  static QStringList generateDataRow(const CardOrder& order);
  // The 00:00 that starts the day of `day` (local time).
  static DateTime startOfDay(const DateTime& day);

  const QList<CardOrder::Ptr>& rows() const { return _rows; }
  const std::optional<DateTime>& chosenDay() const { return _day; }

  QCoro::Task<> loadHistory();
  void dateChanged(std::optional<DateTime> day);
  QCoro::Task<> showPreviewDialog(CardOrder::Ptr order);
  // The tip of a paid card order: cash tips under the card order's lock, or onto one card
  // payment. "Tips updated" only when the tips were taken; a failure says they were not.
  QCoro::Task<> handleTipAdjust(CardOrder::Ptr order);

  // Whether a card order may still be voided: created less than 24 hours before `now`.
  static bool canVoid(const CardOrder& order, const DateTime& now);
  // The rights a void asks for: the void right for the signed-in creator's own card order, the
  // full-access right as well for anybody else's.
  static QList<StaffPermission> voidRights(const CardOrder& order, const std::optional<Staff>& signedIn);
  // The 24-hour rule, then the staff member who authorises the void.
  QCoro::Task<> handleVoid(CardOrder::Ptr order);
  // The void in its order: the cloud balances of the cards first, then each card payment on its
  // terminal, and the card order on the store server only once nothing of it is still charged.
  // A step that fails stops the void and says what was already done.
  QCoro::Task<> voidOrder(CardOrder::Ptr order, Staff approver);

 private:
  void _build();
  void _buildRows();

  QList<CardOrder::Ptr> _rows;
  std::optional<DateTime> _day;
  QVBoxLayout* _column = nullptr;
  QVBoxLayout* _table = nullptr;
  int _loads = 0;
};

}  // namespace landscape

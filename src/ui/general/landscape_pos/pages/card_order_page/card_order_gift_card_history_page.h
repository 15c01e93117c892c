#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "models/general/card_order/card_order.h"
#include "utils/date_time.h"

class QVBoxLayout;

namespace landscape {

// The order-history tab of the gift-card page: the gift-card card orders of one day (today
// until a day is chosen, back to 30 days ago), newest first; a tap opens a card order's preview.
class CardOrderGiftCardHistoryPage : public QWidget {
  Q_OBJECT
 public:
  explicit CardOrderGiftCardHistoryPage(QWidget* parent = nullptr);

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

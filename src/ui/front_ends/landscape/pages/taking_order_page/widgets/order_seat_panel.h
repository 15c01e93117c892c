#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

#include "models/order/order.h"
#include "ui/runtime/guarded_action.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace landscape {

// The seat column left of the line list: the seat preview, the shared seat, one button per
// numbered seat and the add-seat button. The current seat is where new lines go. It follows the
// order on screen and the current seat.
class OrderSeatPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 50;
  static constexpr int kButtonHeight = 40;
  static constexpr char32_t kPreviewGlyph = 62440;
  static constexpr char32_t kSharedSeatGlyph = 62330;
  static constexpr char32_t kPlusGlyph = 62375;
  static constexpr char32_t kMinusGlyph = 62238;

  explicit OrderSeatPanel(QWidget* parent = nullptr);
  static qint64 lastSeatOf(const Order& order);

 private:
  void _build();
  // Add seat (a guarded run): the new seat is chosen once the store server added it; a refusal
  // is shown and leaves the current seat.
  QCoro::Task<ActionAnswer> _addSeat();
  QCoro::Task<> _openPreview();

  QVBoxLayout* _column = nullptr;
  GuardedAction* _add = nullptr;
  qint64 _seatsWhenDrawn = 0;
};

// The seat preview dialog: the guests drawn round the table, plus and minus, and confirm, which
// closes it with the guest count. Nothing is sent before confirm.
class SeatPreview : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 600;
  static constexpr int kMaxGuests = 24;
  SeatPreview(QString tableName, int guests, QWidget* parent = nullptr);
  int guests() const { return _guests; }

 private:
  void _setGuests(int guests);

  QString _tableName;
  int _guests = 1;
  QWidget* _circle = nullptr;
  QPushButton* _plus = nullptr;
  QPushButton* _minus = nullptr;
};

// The table in the middle and the guests' numbers on a circle of radius 150 round it, guest 1 on
// the right and the others clockwise (three guests right, below and left).
class SeatCircularLayout : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 400;
  static constexpr int kRadius = 150;
  SeatCircularLayout(QString tableName, int guests, QWidget* parent = nullptr);
  void setGuests(int guests);
  // The offset of guest k (from 1) from the centre.
  static QPointF offsetOf(int k, int guests);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _tableName;
  int _guests;
};

}  // namespace landscape

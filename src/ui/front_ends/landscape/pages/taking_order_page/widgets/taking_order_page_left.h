#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace landscape {

class InvalidLineMarker;
class OrderDetailHeader;
class OrderDetailList;
class OrderSeatPanel;
class PaymentInfoView;

// The order column of the taking-order page: the header, a divider, the seat column (for an
// order of more than one seat) beside the line list, the order note, the pre-authorisation line
// and the totals. Without an order on screen it shows only a progress ring. It follows the
// order on screen; the line list, header and seat column follow what they show themselves.
class TakingOrderPageLeft : public QWidget {
  Q_OBJECT
 public:
  explicit TakingOrderPageLeft(std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent = nullptr);

  OrderDetailList* lineList() const { return _list; }
  OrderSeatPanel* seatPanel() const { return _seats; }
  OrderDetailHeader* header() const { return _header; }

 private:
  void _build();
  void _restyle();

  QWidget* _progress = nullptr;
  QWidget* _content = nullptr;
  OrderDetailHeader* _header = nullptr;
  QWidget* _divider = nullptr;
  OrderSeatPanel* _seats = nullptr;
  OrderDetailList* _list = nullptr;
  QLabel* _note = nullptr;
  QLabel* _authorized = nullptr;
  PaymentInfoView* _totals = nullptr;
};

}  // namespace landscape

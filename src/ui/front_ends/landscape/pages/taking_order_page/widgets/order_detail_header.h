#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include "models/order/order.h"

class QLabel;
class QPushButton;

namespace landscape {

// The block at the top of the order column: order type, number and server on the first row;
// table, customer and guests on the second (dine-in and bar orders, or a named customer); the
// column captions of the line list. The type, table, server and guest texts are taps that
// change the order, each one TakingOrder call. It follows the order on screen.
class OrderDetailHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTallHeight = 110;
  static constexpr int kShortHeight = 80;
  static constexpr int kFontSize = 12;

  explicit OrderDetailHeader(QWidget* parent = nullptr);

  // Whether the second row is shown for an order of that display type and customer.
  static bool showsSecondRow(const QString& displayType, const QString& customerName);
  // "table" and the table name with the combined tables joined by "+".
  static QString tableText(const Order& order);
  // The tables offered for a move: those of the floor type's sections by name in character
  // order, without the first one named like the order's table.
  static QStringList tableChoices(const QString& floorType, const QString& currentTable);
  // The sum of the item lines' quantities.
  static qint64 itemCount(const Order& order);

 private:
  void _build();
  QCoro::Task<> _orderTypeOnClicked();
  QCoro::Task<> _tableNumberOnClicked();
  QCoro::Task<> _serverOnClicked();
  QCoro::Task<> _guestNumberOnClicked();
  QPushButton* _textButton(const QString& key, const QString& text, std::function<void()> onPressed);

  QString _shownKey;  // what the last build showed, so that only a change of it builds again
};

}  // namespace landscape

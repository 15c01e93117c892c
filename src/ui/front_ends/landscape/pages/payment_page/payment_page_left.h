#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include "models/order/simple_order.h"
#include "ui/shared_widgets/dialog_card.h"
#include "utils/async/state_holder.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace landscape {

class OrderDetailHeader;
class PaymentInfoView;
class PaymentPageOrderLines;

// The checks of the split group of the order on the payment page, as the store server lists
// them. The page owns it; the left pane and the actions column follow it.
using SplitOrderList = ValueHolder<QList<SimpleOrder>>;

// "PAID" in the theme's error colour, turned by -10 degrees about its centre, at an opacity.
class PaidStamp : public QWidget {
  Q_OBJECT
 public:
  explicit PaidStamp(double opacity, QWidget* parent = nullptr);
  double opacity() const { return _opacity; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double _opacity;
};

// One check of the strip: its number and total, in the primary colour for the check on screen.
class PaymentSplitCard : public QAbstractButton {
  Q_OBJECT
 public:
  PaymentSplitCard(SimpleOrder check, bool current, QWidget* parent = nullptr);
  const SimpleOrder& check() const { return _check; }
  bool isCurrent() const { return _current; }
  PaidStamp* stamp() const { return _stamp; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  SimpleOrder _check;
  bool _current;
  PaidStamp* _stamp = nullptr;
};

// The strip of check cards of a split group of two or more checks and the button that lists
// them all; empty (and no height) for fewer. A card or a chosen check becomes the order on screen.
class PaymentSplitView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 250;
  PaymentSplitView(QString orderId, QList<SimpleOrder> checks, QWidget* parent = nullptr);
  QList<PaymentSplitCard*> cards() const { return _cards; }
  QPushButton* viewAllButton() const { return _viewAll; }

  // Makes the check the order on screen (locked by this terminal).
  static void switchTo(QWidget* context, const QString& checkId);

 private:
  QList<PaymentSplitCard*> _cards;
  QPushButton* _viewAll = nullptr;
};

// The dialog content listing all checks of the group in a grid of four; it closes with the
// chosen check (a QVariant of SimpleOrder) or with nothing.
class ShowSplitOrder : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kColumns = 4;
  explicit ShowSplitOrder(QList<SimpleOrder> checks, QWidget* parent = nullptr);
  // The tile colour of a check's status; the muted text colour for an unknown one.
  static QColor tileColor(const QString& orderStatus);
};

// The left pane of the payment page: the order header, the lines seat by seat, the note, the
// held pre-authorisation, the totals and the strip of the split group.
class PaymentPageLeft : public QWidget {
  Q_OBJECT
 public:
  PaymentPageLeft(std::shared_ptr<SplitOrderList> splitOrders, QWidget* parent = nullptr);
  PaymentSplitView* splitView() const { return _splitView; }
  PaymentPageOrderLines* lines() const { return _lines; }
  QLabel* note() const { return _note; }
  QLabel* authorized() const { return _authorized; }

 protected:
  // The pane's white, painted: a style sheet on the pane would put everything in it under the
  // style-sheet style, polished again whenever a part of it is built anew.
  void paintEvent(QPaintEvent* event) override;

 private:
  void _build();
  void _buildSplit();
  void _restyle();

  std::shared_ptr<SplitOrderList> _splitOrders;
  OrderDetailHeader* _header = nullptr;
  QWidget* _divider = nullptr;
  PaymentPageOrderLines* _lines = nullptr;
  QWidget* _noteRule = nullptr;
  QLabel* _note = nullptr;
  QLabel* _authorized = nullptr;
  PaymentInfoView* _totals = nullptr;
  QVBoxLayout* _splitSlot = nullptr;
  PaymentSplitView* _splitView = nullptr;
  QString _shownOrderId;
  // What the strip shows now.
  QString _splitShownFor;
  QList<SimpleOrder> _splitShown;
};

}  // namespace landscape

Q_DECLARE_METATYPE(SimpleOrder)

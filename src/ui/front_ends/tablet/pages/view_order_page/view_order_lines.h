#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "models/order/order.h"
#include "ui/runtime/page_base.h"

class QLabel;
class QTextEdit;
class QVBoxLayout;

namespace tablet {

// The left part of a cart or sent row: the item's picture (or its name) and, beside it, the
// name with its variant, the promotions, the modifiers, the combo lines and the note.
class ViewOrderPageItemInfo : public QWidget {
  Q_OBJECT
 public:
  explicit ViewOrderPageItemInfo(OrderDetail::Ptr line, QWidget* parent = nullptr);

 private:
  QPointer<QLabel> _picture;
};

// One unsent line of the cart with its controls: minus (a line of one asks to delete it), the
// quantity, plus, Edit (debounced under "editItem"), the price with its promotions, the comment
// pen and delete. Each change is one call of the order service on this line alone.
class ViewOrderPageCartItem : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kEditTag = QStringLiteral("editItem");
  static constexpr qint64 kEditDebounceMs = 300;

  explicit ViewOrderPageCartItem(OrderDetail::Ptr line, QWidget* parent = nullptr);
  const OrderDetail::Ptr& line() const { return _line; }
  bool isEditable() const;

  void onAdd();
  void onReduce();
  QCoro::Task<> onDelete();
  void onEdit();
  QCoro::Task<> commentClick();

 private:
  void _select();
  OrderDetail::Ptr _line;
};

// The comment card of a line: its note in a text field and "Add comment", which saves the whole
// text (an empty text clears the note); the clear glyph closes without saving.
class ViewOrderPageComment : public QWidget {
  Q_OBJECT
 public:
  explicit ViewOrderPageComment(OrderDetail::Ptr line, QWidget* parent = nullptr);
  QTextEdit* field() const { return _field; }

 private:
  OrderDetail::Ptr _line;
  QTextEdit* _field = nullptr;
};

// The unsent lines of the current order's first seat, one row each, in a scrolling list.
class ViewOrderPageCart : public PageBase {
  Q_OBJECT
 public:
  explicit ViewOrderPageCart(QWidget* parent = nullptr);

 protected:
  void build() override;
};

// One line already sent, without controls: the item info, the quantity and the price.
class ViewOrderPageSentItem : public QWidget {
  Q_OBJECT
 public:
  explicit ViewOrderPageSentItem(OrderDetail::Ptr line, QWidget* parent = nullptr);
};

// The lines of the first seat already sent to the kitchen, in a scrolling list.
class ViewOrderPageOrder : public PageBase {
  Q_OBJECT
 public:
  explicit ViewOrderPageOrder(QWidget* parent = nullptr);

 protected:
  void build() override;
};

}  // namespace tablet

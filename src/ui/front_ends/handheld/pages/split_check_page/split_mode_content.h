#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include "models/order/order.h"

namespace handpos {

// What a split mode made of a confirm: it refused before asking the store server (its message
// shown as a toast, at the top or in the middle of the screen), or the store server answered
// this request: true when it gave back the checks.
struct SplitAttempt {
  enum class Kind { refused, answered };
  Kind kind = Kind::answered;
  bool split = false;
  QString message;
  bool middle = false;
  static SplitAttempt refuse(QString message, bool middle = false) {
    return {Kind::refused, false, std::move(message), middle};
  }
  static SplitAttempt answer(bool split) { return {Kind::answered, split, {}, false}; }
};

// One mode of the split-check page: its view over the order on screen and its split request.
class SplitModeContent : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kNotSent = QStringLiteral("Please send all items before splitting");

  explicit SplitModeContent(const Order& order, QWidget* parent = nullptr) : QWidget(parent), _order(order) {}
  // Checks what the view holds, sends the split and gives the store server's answer to it.
  virtual QCoro::Task<SplitAttempt> split() = 0;
  // The order on screen changed (the page follows it); the view shows it as it is now.
  virtual void orderChanged(const Order& order) { _order = order; }
  const Order& order() const { return _order; }

 protected:
  Order _order;
};

}  // namespace handpos

#pragma once

#include <QWidget>

class QLineEdit;

namespace handpos {

// The gift-card number dialog: a title, one field focused when it opens, and Confirm, which
// closes it with the field's text as it stands (empty too). A tap outside closes it with nothing.
class EnterGiftCard : public QWidget {
  Q_OBJECT
 public:
  explicit EnterGiftCard(QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }

 private:
  QLineEdit* _field = nullptr;
};

// The question when the card paid on this order before: "Replace Previous" (false) or "Add to
// previous" (true).
class GiftCardRepeatNotice : public QWidget {
  Q_OBJECT
 public:
  explicit GiftCardRepeatNotice(const QString& amountText, QWidget* parent = nullptr);
  static QString message(const QString& amountText);
};

}  // namespace handpos

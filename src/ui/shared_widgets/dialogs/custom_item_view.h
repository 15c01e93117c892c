#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <optional>
#include <QCoro/QCoroTask>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/money_mask.h"

class QLineEdit;
class QVBoxLayout;
class QVariantAnimation;
class DialogCard;

// A short free text with an optional price: the open item's name and price, the order note, a
// remark on lines, the orders search. "confirm" closes with {"name": text, "amount": dollars};
// closed any other way it gives nothing. An absent or negative amount hides the price field, and
// then "amount" means nothing to the opener.
class CustomItemView : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString title;                 // translation key or plain text
    QString label;                 // translation key or plain text, above the fields
    QString initialText;
    std::optional<double> amount;  // absent or negative: no price field
    int width = 400;
  };
  // How far the dialog rises while one of its fields is being typed into, and how long it takes.
  static constexpr int kKeyboardLift = DialogParts::KeyboardRoom::kRoom;
  static constexpr int kLiftMs = DialogParts::KeyboardRoom::kMs;

  explicit CustomItemView(Options options, QWidget* parent = nullptr);

  struct Result {
    QString name;
    double amount = 0;
  };
  // Opens it on the navigator of `context`; a tap outside closes it (with nothing) only when
  // `dismissible`. Nothing when it was not confirmed.
  static QCoro::Task<std::optional<Result>> show(QWidget* context, Options options, bool dismissible = false);

  DialogCard* card() const { return _card; }
  QLineEdit* nameField() const { return _name; }
  QLineEdit* amountField() const { return _amount; }  // null when hidden
  bool keyboardShown() const { return _keyboardRoom->shown(); }
  // The room kept free below the card now (0 … kKeyboardLift while it moves).
  int lift() const;
  // What "confirm" closes with.
  QVariantMap result() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _setLift(int margin);
  void _amountEdited(const QString& text);

  Options _o;
  DialogCard* _card = nullptr;
  QVBoxLayout* _outer = nullptr;
  QLineEdit* _name = nullptr;
  QLineEdit* _amount = nullptr;
  MoneyMask _mask = MoneyMask::money();
  DialogParts::KeyboardRoom* _keyboardRoom = nullptr;
  bool _closed = false;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::CustomItemView;
}  // namespace landscape

#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <optional>

namespace landscape {

// The delivery fee typed as a cash register takes it: the digits are cents, shown in the
// locale's money form with the currency's code in front ("USD12.50").
namespace CustomerFeeEdit {
// The text to keep after an edit from `previous` to `edited`.
QString fee(const QString& previous, const QString& edited);
// The amount of cents as the field shows it.
QString format(qint64 cents);
// Reads the fee back from the field: its own form or the money text the form started with.
// None when no digit is left.
std::optional<double> parse(const QString& text);
}  // namespace CustomerFeeEdit

// The delivery fee line of the customer form: a label and one number field whose text belongs
// to the form.
class CustomerDeliveryFeeInput : public QWidget {
  Q_OBJECT
 public:
  explicit CustomerDeliveryFeeInput(QLineEdit* fee, QWidget* parent = nullptr);
  QLineEdit* feeField() const { return _fee; }

 private:
  QLineEdit* _fee;
  QString _last;
};

}  // namespace landscape

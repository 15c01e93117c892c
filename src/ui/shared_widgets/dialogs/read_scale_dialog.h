#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "ui/runtime/navigator.h"
#include <QString>
#include <optional>

#include "models/dto/scale/scale_status.h"
#include "ui/shared_widgets/dialog_card.h"
#include "utils/async/clock.h"

class QLabel;
class QPushButton;
class LeftRightText;

// Weighs an item sold by weight on the serial scale named by the terminal's "weightScale"
// setting: asks for the weight every 500 ms and shows the scale's state, the weight, the unit
// price and the total. Confirm answers the weight (a double) and is offered only for a steady
// reading in the item's unit within the scale's capacity; Cancel answers nothing. The dialog
// changes nothing itself.
class ReadScaleDialog : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kRequestIntervalMs = 500;

  struct Options {
    QString title;
    double price = 0;   // dollars per unit
    QString unitType;   // the item's unit ("lb"); a reading counts only when its text contains it
  };
  explicit ReadScaleDialog(Options options, QWidget* parent = nullptr);
  // Opens it over the navigator of `context`: the weight taken, nothing when it was closed.
  static QCoro::Task<std::optional<double>> ask(QWidget* context, Options options, DialogOptions dialog = {});
  ~ReadScaleDialog() override;

  // The status line: not connected, the scale's message, an error, a unit mismatch or the total.
  static QString getStatusString(const ScaleStatus& status, const QString& unitType, double price);
  // The status line shows the total: a steady reading in the item's unit within capacity.
  static bool isStatusOk(const ScaleStatus& status, const QString& unitType);
  // Whether the reading is in the item's unit, matched as a whole word without regard to case.
  static bool readsInUnit(const QString& weight, const QString& unitType);
  // The number in the weight text (digits and the point only), 0 when none can be read.
  static double weightNumber(const std::optional<QString>& weight);
  // "1.25 LB": the number with at least one decimal, a blank and the text's letters.
  static QString weightText(const std::optional<QString>& weight);

 private:
  void _requestWeight();
  void _showStatus();

  Options _o;
  TimerHandle _timer;
  LeftRightText* _statusRow = nullptr;
  QLabel* _weight = nullptr;
  QPushButton* _confirm = nullptr;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::ReadScaleDialog;
}  // namespace landscape

#pragma once

#include <QString>
#include <optional>

#include "ui/shared_widgets/dialog_card.h"

// What the cashier chose once an order was paid.
enum class PaymentCompleteDialogSelection { PRINT, DONE, CLEAR_TABLE };
// "PaymentCompleteDialogSelection.PRINT" …
QString toString(PaymentCompleteDialogSelection selection);

// The summary of a paid order (total, paid, payment type, change) with the next step: print,
// done (or keep the table) and, when offered, clear the table. It does nothing itself.
class PaymentCompleteDialog : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    double total = 0;
    double paid = 0;
    std::optional<QString> paymentType;
    double change = 0;
    bool showClearTable = false;
  };
  explicit PaymentCompleteDialog(Options options, QWidget* parent = nullptr);
};

Q_DECLARE_METATYPE(PaymentCompleteDialogSelection)

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::PaymentCompleteDialogSelection;
using ::PaymentCompleteDialog;
}  // namespace landscape

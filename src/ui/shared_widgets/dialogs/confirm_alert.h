#pragma once

#include <QString>

#include "ui/shared_widgets/dialog_card.h"

// "Notice" over a message with "No" and "Yes": "Yes" closes with true, "No" and the close glyph
// with nothing.
class ConfirmAlert : public DialogCard {
  Q_OBJECT
 public:
  explicit ConfirmAlert(QString message, QWidget* parent = nullptr);
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::ConfirmAlert;
}  // namespace landscape

#pragma once

#include <QString>

#include "ui/shared_widgets/dialog_card.h"

namespace landscape {

// "Notice" over a message with "No" and "Yes": "Yes" closes with true, "No" and the close glyph
// with nothing.
class ConfirmAlert : public DialogCard {
  Q_OBJECT
 public:
  explicit ConfirmAlert(QString message, QWidget* parent = nullptr);
};

}  // namespace landscape

#pragma once

#include <QString>

#include "ui/shared_widgets/dialog_card.h"

// A question with two options side by side or one above the other: the first closes with 1, the
// second with 2, the close glyph (unless hidden) with nothing.
class TwoChoiceDialog : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QString title;
    QString message;
    QString firstOption;
    QString secondOption;
    Qt::Orientation direction = Qt::Horizontal;
    bool hideCloseButton = false;
  };
  explicit TwoChoiceDialog(Options options, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {400, 300}; }
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::TwoChoiceDialog;
}  // namespace landscape

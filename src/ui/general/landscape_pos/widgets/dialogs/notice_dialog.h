#pragma once

#include <QString>

#include "ui/shared_widgets/dialog_card.h"

namespace landscape {

// A question with two answers on a white card: the title bar in the primary colour with the
// title centred in white, the text, then the cancel button (left, white with a label in the
// primary colour, closing with false) and the confirm button (right, filled, closing with true).
class NoticeDialog : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QString title;
    QString text;
    QString cancelText;
    QString confirmText;
  };
  explicit NoticeDialog(Options options, QWidget* parent = nullptr);
  QSize sizeHint() const override;
};

}  // namespace landscape

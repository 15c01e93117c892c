#pragma once

#include <QString>

#include "ui/shared_widgets/dialog_card.h"

// The card shown after an order is sent or held: its title on the primary band, the note that
// the order's number follows, and the number in large bold primary. 200 wide, wider only for a
// number that would not fit; the text keeps a side margin, so a long number never touches the
// card's edges.
class OrderNumberDialog : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kWidth = 200;
  static constexpr int kSideMargin = 16;
  OrderNumberDialog(QString titleKey, QString number, QWidget* parent = nullptr);
};

// The landscape screens name it in their own namespace too.
namespace landscape {
using ::OrderNumberDialog;
}  // namespace landscape

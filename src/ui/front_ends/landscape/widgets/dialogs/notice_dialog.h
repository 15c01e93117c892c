#pragma once

#include <QString>
#include <optional>
#include <QCoro/QCoroTask>

#include "ui/shared_widgets/dialog_card.h"

namespace landscape {

// A question with two answers on a card of 400 × 300: the title bar in the primary colour with
// the title centred in white, the text, then the cancel button (left, white with a label and an
// outline in the primary colour, closing with false) and the confirm button (right, filled,
// closing with true), side by side at equal width.
class NoticeDialog : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    std::optional<QString> title;  // none: the translation of "dialog.notice"
    QString text;
    QString cancelText;
    QString confirmText;
  };
  explicit NoticeDialog(Options options, QWidget* parent = nullptr);
  // Opens it on the navigator of `context` without a title and so that a tap outside leaves it
  // open; true from confirm, false from cancel, nothing when it was closed another way.
  static QCoro::Task<std::optional<bool>> show(QWidget* context, QString message, QString cancel = "Cancel",
                                               QString confirm = "Confirm");
};

}  // namespace landscape

#pragma once

#include <functional>

#include <QWidget>
#include <optional>
#include <QCoro/QCoroTask>

#include "ui/shared_widgets/dialog_card.h"

class Navigator;

// A titled yes/no question: "No" closes the dialog with false, "Yes" with true. With an
// `onYes` action, "Yes" runs it first and closes the dialog only when it gives true.
class ConfirmDialog : public DialogCard {
  Q_OBJECT
 public:
  using YesAction = std::function<bool()>;
  ConfirmDialog(QString title, QString message, QWidget* parent = nullptr, YesAction onYes = {});
  // Opens it on the navigator; a tap beside it closes it without a result when allowed.
  static QCoro::Task<std::optional<bool>> show(Navigator* navigator, QString title, QString message,
                                               bool barrierDismissible = true, YesAction onYes = {});
};

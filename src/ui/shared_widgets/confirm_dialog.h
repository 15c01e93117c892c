#pragma once

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class Navigator;

// A titled yes/no question: "No" closes the dialog with false, "Yes" with true.
class ConfirmDialog : public QWidget {
  Q_OBJECT
 public:
  ConfirmDialog(QString title, QString message, QWidget* parent = nullptr);
  // Opens it on the navigator; a tap beside it closes it without a result when allowed.
  static QCoro::Task<std::optional<bool>> show(Navigator* navigator, QString title, QString message,
                                               bool barrierDismissible = true);
};

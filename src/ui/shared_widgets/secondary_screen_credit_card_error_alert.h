#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "platform/app_theme.h"
#include "ui/shared_widgets/dialog_card.h"

class QLabel;

// The card failure alert of the customer screens: the warning picture above one centred line,
// the message looked up in the translation tables (a text that is no key shows as it is), on a
// white rounded panel.
class SecondaryScreenCreditCardErrorAlert : public DialogCard {
  Q_OBJECT
 public:
  static inline const QString kDialogName = QStringLiteral("SecondaryScreenCreditCardErrorAlert");
  static inline const QString kPicture = QStringLiteral("assets/images/warning.png");
  static constexpr qint64 kShownMs = 5000;
  static constexpr int kWidth = 500;
  static constexpr int kPictureSize = 120;
  static constexpr int kFontSize = 24;

  SecondaryScreenCreditCardErrorAlert(const AppTheme& theme, const QString& message, QWidget* parent = nullptr);
  QString text() const;

  // Shows the alert in a dialog that a tap beside it does not close, on the navigator of
  // `context`, and closes it after 5 seconds on the program's clock; done once it has closed
  // (at once when `context` has no navigator).
  static QCoro::Task<> show(QWidget* context, AppTheme theme, QString message);

 private:
  QLabel* _text = nullptr;
};

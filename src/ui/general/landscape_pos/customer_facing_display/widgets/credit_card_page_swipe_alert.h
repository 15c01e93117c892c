#pragma once

#include <QString>

#include "platform/app_theme.h"
#include "ui/shared_widgets/dialog_card.h"

// The card prompt shown in a dialog while the terminal takes the card: the card glyph in the
// given colour over "Please swipe or insert your card", on a white rounded card.
class CreditCardPageSwipeAlert : public DialogCard {
  Q_OBJECT
 public:
  static inline const QString kDialogName = QStringLiteral("CreditCardPageSwipeAlert");
  static inline const QString kPrompt = QStringLiteral("Please swipe or insert your card");
  static constexpr int kWidth = 600;
  CreditCardPageSwipeAlert(const AppTheme& theme, QColor color, QWidget* parent = nullptr);
};

#pragma once

#include <QString>
#include <QWidget>

#include "platform/app_theme.h"

// The card prompt of the customer-facing window: the card glyph in the primary colour, a tenth
// of the screen's height tall, over "Please swipe or insert your card" at a twentieth of it.
class CustomerFacingDisplaySwipeCardContent : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kPrompt = QStringLiteral("Please swipe or insert your card");
  explicit CustomerFacingDisplaySwipeCardContent(const AppTheme& theme, QWidget* parent = nullptr);
};

// The swipe-card page: the secondary header "Credit Card" over the card prompt. It only
// prompts; the main window runs the payment.
class CustomerFacingDisplaySwipeCardPage : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kTitle = QStringLiteral("Credit Card");
  explicit CustomerFacingDisplaySwipeCardPage(const AppTheme& theme, QWidget* parent = nullptr);
};

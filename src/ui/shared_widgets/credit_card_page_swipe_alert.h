#pragma once

#include <QColor>
#include <QFrame>
#include <optional>

namespace presentation {

// The presentation display's prompt shown while the card terminal runs a sale: the card glyph
// above "Please insert, swipe or tap your card", in the colour given (the theme's primary colour
// when none). It has no buttons; whoever opens it closes it. (The customer window has its own.)
class CreditCardPageSwipeAlert : public QFrame {
  Q_OBJECT
 public:
  static constexpr char32_t kCardGlyph = 62289;
  static inline const QString kRouteName = QStringLiteral("CreditCardPageSwipeAlert");

  explicit CreditCardPageSwipeAlert(std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);
};

}  // namespace presentation

#pragma once

#include <QString>

#include <functional>

class Button;
class QLabel;
class QWidget;

namespace landscape {

// The pieces the tender views of the payment page's right pane share: the title row with its
// close glyph, a line of a label and an amount, and the two-segment toggle. Sizes are design
// units of the landscape canvas; colours and fonts come from the theme.
namespace TenderViewParts {

// The title at the left and the close glyph ("<key>Close") at the right.
QWidget* titleRow(QWidget* parent, const QString& key, const QString& title, std::function<void()> onClose);
// "<label>  <amount>" with the amount formatted as money ("<key>Label", "<key>Amount").
QWidget* amountLine(QWidget* parent, const QString& key, const QString& label, double amount, int fontSize = 30);
// One segment of a two-way toggle: filled in the primary colour while chosen, outlined otherwise.
Button* segment(QWidget* parent, const QString& key, const QString& text, bool chosen, std::function<void()> onPressed,
                int height);
// A bordered white box ("<key>") whose frame the view fills.
QWidget* box(QWidget* parent, const QString& key);

}  // namespace TenderViewParts

}  // namespace landscape

#pragma once

// The faces the hand-held's choice pages share (combo modal, special requests): a plain bold kit
// button whose tap the caller connects, and the colour a modifier group gives its options.

#include <QColor>
#include <QString>

#include <optional>

class Button;
class QWidget;
struct ModifierGroup;

namespace handpos {

// A face painted from the theme: fill, outline, text; enabled, with no action of its own.
Button* optionFace(const QString& key, const QString& text, QWidget* parent, int width, int height, double fontSize,
                   int padding);

// The colour of a modifier group: its own `color` (opaque), or none.
std::optional<QColor> modifierGroupColor(const ModifierGroup& group);

}  // namespace handpos

#pragma once

// The faces the hand-held's choice pages share (combo modal, special requests): a plain bold kit
// button whose tap the caller connects, the same with an icon beside its caption, and the colour
// a modifier group gives its options.

#include <QColor>
#include <QString>

#include <optional>

#include "ui/shared_widgets/kit_style.h"

class Button;
class QWidget;
struct ModifierGroup;

namespace handpos {

// The caption of a face as it is shown: a name from the store ("Hot & Sour Soup") is shown as it
// stands, never read as a keyboard shortcut.
QString faceCaption(const QString& text);

// A face painted from the theme: fill, outline, text; enabled, with no action of its own.
Button* optionFace(const QString& key, const QString& text, QWidget* parent, int width, int height, double fontSize,
                   int padding);

// The icon beside a face's caption: a glyph of the icon font or a drawing of the assets.
struct FaceIcon {
  char32_t glyphCode = 0;
  QString svgPath;
  static FaceIcon glyph(char32_t code) { return {code, {}}; }
  static FaceIcon svg(QString path) { return {0, std::move(path)}; }
};

// A face of one colour (`fill`, its outline the same) whose icon and caption, side by side and
// centred together, are drawn in `ink`. The icon is the child labelled `key` + "Icon".
Button* iconFace(const QString& key, const QString& text, const FaceIcon& icon, QWidget* parent, int width, int height,
                 double fontSize, KitStyle::Ink fill, KitStyle::Ink ink);

// The colour of a modifier group: its own `color` (opaque), or none.
std::optional<QColor> modifierGroupColor(const ModifierGroup& group);

}  // namespace handpos

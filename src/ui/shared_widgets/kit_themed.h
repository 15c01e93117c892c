#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

#include "ui/shared_widgets/kit_style.h"

class QLabel;
class QLineEdit;

// More of the kit's helpers that restyle themselves after every theme change.
namespace KitStyle {

// The look of a text field of the forms and dialogs, in roles of the theme: its fill, its entry,
// its outline, the outline it takes while it has the focus, and its disabled look.
struct FieldStyle {
  std::optional<Ink> fill = Ink::cardFill;  // none: what is behind it shows
  Ink text = Ink::text;
  std::optional<Ink> border = Ink::primary;  // none: no outline
  int borderWidth = 1;
  // An outline of the width in no colour, so that a focus outline moves nothing (`border` is
  // then unused).
  bool clearBorder = false;
  std::optional<Ink> focusBorder;  // the outline while the field has the focus (none: as without)
  int focusBorderWidth = 2;
  int radius = 4;
  std::optional<Ink> selectionFill;   // the fill behind selected text (none: the toolkit's)
  std::optional<Ink> disabledText;    // a disabled field's entry (none: as enabled)
  std::optional<Ink> disabledBorder;  // a disabled field's outline (none: as enabled)
  QString rules;                      // added to its rule as they stand (padding, font-size …)
};

// Styles the field itself (never its children), now and after every theme change; a second call
// changes the look (an error shown …).
void textField(QLineEdit* field, FieldStyle style);

// A label of that side that shows one glyph of the icon set tinted in a role of the theme, drawn
// again after every theme change; a second call changes the glyph, its side or its role.
void glyphLabel(QLabel* label, char32_t glyph, int size, Ink tint);

// A role of the theme given here rather than the current one, for the colour functions of the
// kit's frames (FrameStyle::fillColour …): a secondary screen draws in its own theme and builds
// its views again with a new one.
inline std::function<QColor(const AppTheme&)> inkOf(const AppTheme& theme, Ink role) {
  return [theme, role](const AppTheme&) { return ink(theme, role); };
}

}  // namespace KitStyle

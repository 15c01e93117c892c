#pragma once

// The faces the hand-held's choice pages share (options and combo sheets, special requests): a
// plain bold kit button whose tap the caller connects, the same with an icon beside its caption,
// the colour a modifier group gives its options, and the words the sheets put on the option
// rules' limits and refusals.

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

#include "services/store/option/option_rules.h"
#include "ui/shared_widgets/kit_style.h"

class Button;
class QWidget;
struct MenuItem;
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

// The hand-held's option rules for an item ordered from a menu: its price rows on that menu, every
// group shown (a counter device), a size offered when its row is active or else enabled.
options::Policy handheldPolicy();
options::OptionRules handheldRules(std::shared_ptr<MenuItem> item, qint64 menuId);

// A step's limits in the sheets' words, as the rules read them: "Choose 2", "Choose 1 - 3",
// "Choose up to 3", "Choose at least 2"; "" for none (no limits, or limits that contradict).
QString requirementWords(qint64 min, qint64 max);

// A refused tap told at the centre of the screen, in the words every front end gives it; `name`
// is the group's or the section's.
void showRefusal(options::Refusal refusal, const QString& name, qint64 max);

}  // namespace handpos

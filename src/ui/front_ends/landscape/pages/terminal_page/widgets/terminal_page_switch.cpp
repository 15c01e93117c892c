/*
 * Provides two settings rows, one that flips a bool and one that runs an action. The switch draws
 * itself from its stored Options, and a tap merely reports the wanted value; the display follows
 * when the owner answers with update(). The button row has no update and instead replaces its
 * button whenever the layout changes.
 */
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"

#include <QHBoxLayout>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

TerminalPageSwitch::TerminalPageSwitch(Options options, QWidget* parent)
    : TerminalPageSettingRow(options.key, options.title, parent), _o(std::move(options)) {
  _toggle = new QPushButton(box());
  _toggle->setObjectName(_o.key + "Toggle");
  _toggle->setFlat(true);
  _toggle->setFocusPolicy(Qt::NoFocus);
  _toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  boxLayout()->addWidget(_toggle, 1);
  connect(_toggle, &QPushButton::clicked, this, [this] {
    // The stored value is not flipped here: a row at true reports false, and reports false again
    // on a second tap if no update() came between.
    if (!_o.disabled && _o.onChanged) _o.onChanged(!_o.value);
  });
  ScreenWatch::follow(this, {.language = false}, [this] { _show(); }, [this] { _show(); });
  _show();
}

void TerminalPageSwitch::update(Options options) {
  _o = std::move(options);
  setTitle(_o.title);
  _show();
}

QString TerminalPageSwitch::shownText() const {
  // The defaults apply only when no text is set; a text that is set is shown as given, even an
  // empty one.
  return _o.value ? _o.onText.value_or(QStringLiteral("On")) : _o.offText.value_or(QStringLiteral("Off"));
}

void TerminalPageSwitch::_show() {
  const AppTheme theme = ThemeScope::current();
  _toggle->setText(shownText());
  _toggle->setFont(KitStyle::font(theme, spi(30)));
  KitStyle::flatTextButton(_toggle, _o.disabled ? KitStyle::Ink::mutedText : KitStyle::Ink::primary);
}

TerminalPageButton::TerminalPageButton(Options options, QWidget* parent)
    : TerminalPageSettingRow(options.key, options.title, parent), _o(std::move(options)) {
  boxLayout()->setContentsMargins(0, 0, 0, 0);
  ScreenWatch::follow(this, {.language = false}, [this] { _build(); }, [] {});
  _build();
}

// Size, radius and font size are numbers fixed at construction, so a new scale needs a new button.
// Deleting the old one also takes it out of the layout, and on the first call the pointer is null,
// which delete allows. A pointer from button() is good only until the next build.
void TerminalPageButton::_build() {
  delete _button;
  // The base's _layout() gives the box side margins, but the button is as wide as the whole box,
  // so they are cleared at each build.
  boxLayout()->setContentsMargins(0, 0, 0, 0);
  _button = new Button({.key = _o.key + "Button",
                        .height = hi(kBoxHeight),
                        .width = boxWidth(),
                        .onPressed = _o.onPressed,
                        .radius = ri(10),
                        .noBorder = true,
                        .elevation = 0,
                        .text = _o.buttonText,
                        .fontSize = spi(30),
                        .padding = 0,
                        .backgroundInk = KitStyle::Ink::primary,
                        .textInk = KitStyle::Ink::onPrimary},
                       box());
  boxLayout()->addWidget(_button, 1);
}

}  // namespace landscape

/*
 * Builds a fixed grid of buttons and keeps at most one of them in the selected look. ToggleGrid
 * works out the size and the places, each button reports its index to _press, and _restyle colours
 * all the buttons from _selected.
 */
#include "ui/shared_widgets/individual_toggle_buttons.h"

#include "ui/runtime/screen_watch.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"

IndividualToggleButtons::IndividualToggleButtons(QStringList labels, std::function<void(int)> onChanged, QColor color,
                                                 int spacing, Options options, QWidget* parent)
    : QWidget(parent),
      _labels(std::move(labels)),
      _onChanged(std::move(onChanged)),
      _color(std::move(color)),
      _o(std::move(options)),
      _selected(_o.selectedIndex) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  // For 5 labels at 3 per row, 70 by 70 buttons and spacing 10, the width is 3 * 80 - 10 = 230,
  // there are 2 rows, the height is 150 and button 4 lands at (80, 80).
  const ToggleGrid grid{int(_labels.size()), _o.buttonsPerRow, _o.buttonWidth, _o.buttonHeight, spacing};
  setFixedSize(grid.width(), grid.height());
  for (int i = 0; i < _labels.size(); ++i) {
    auto* b = new SimpleButton(_labels[i], [this, i] { _press(i); },
                               {.key = "IndividualToggleButton_" + QString::number(i),
                                .border = {_o.buttonRadius, _color, _o.buttonBorder},
                                .fontSize = _o.fontSize,
                                .fontWeight = 600,
                                .width = _o.buttonWidth,
                                .height = _o.buttonHeight},
                               this);
    b->move(grid.position(i));
    _buttons << b;
  }
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
}

// The look changes before the owner is told, so the callback already finds the new
// selectedIndex(). Pressing the selected button again reports it again.
void IndividualToggleButtons::_press(int index) {
  _selected = index;
  _restyle();
  if (_onChanged) _onChanged(index);
}

void IndividualToggleButtons::_restyle() {
  for (int i = 0; i < _buttons.size(); ++i) {
    // The chosen one is filled in the given colour with its label in the text on primary; the
    // others on the card fill, labelled in full black unless told.
    using KitStyle::Ink;
    if (i == _selected) _buttons[i]->setSelectedLook(_color, KitStyle::ink(Ink::onPrimary));
    else
      _buttons[i]->setSelectedLook(KitStyle::ink(Ink::cardFill), _o.untoggledForeground.isValid()
                                                                    ? _o.untoggledForeground
                                                                    : KitStyle::ink(Ink::strongText));
  }
}

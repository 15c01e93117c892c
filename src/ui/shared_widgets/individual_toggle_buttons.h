#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <algorithm>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class SimpleButton;

// The geometry and selection of a grid of toggle buttons, without widgets.
struct ToggleGrid {
  int count = 0;
  std::optional<int> buttonsPerRow;
  int buttonWidth = 70, buttonHeight = 70, spacing = 0;
  int rowLength() const { return buttonsPerRow.value_or(count); }
  int width() const { return std::max(0, rowLength() * (buttonWidth + spacing) - spacing); }
  int rows() const { return rowLength() > 0 ? (count + rowLength() - 1) / rowLength() : 0; }
  int height() const { return std::max(0, rows() * (buttonHeight + spacing) - spacing); }
  QPoint position(int index) const {
    const int perRow = std::max(1, rowLength());
    return {(index % perRow) * (buttonWidth + spacing), (index / perRow) * (buttonHeight + spacing)};
  }
};

// The parameters of IndividualToggleButtons.
struct IndividualToggleButtonsOptions {
  QString key;
  int selectedIndex = -1;
  std::optional<int> buttonsPerRow;
  int buttonWidth = 70, buttonHeight = 70;
  int buttonRadius = 35;
  int buttonBorder = 3;
  int fontSize = 14;
  QColor untoggledForeground;  // invalid: the theme's full black
};

// A grid of buttons of which one is selected. The selection is taken from
// `selectedIndex` once, when the control is made.
class IndividualToggleButtons : public QWidget {
  Q_OBJECT
 public:
  using Options = IndividualToggleButtonsOptions;
  IndividualToggleButtons(QStringList labels, std::function<void(int)> onChanged, QColor color, int spacing,
                          Options options = {}, QWidget* parent = nullptr);

  int selectedIndex() const { return _selected; }
  SimpleButton* button(int index) const { return _buttons.value(index); }

 private:
  void _press(int index);
  void _restyle();
  QStringList _labels;
  std::function<void(int)> _onChanged;
  QColor _color;
  Options _o;
  int _selected;
  QList<SimpleButton*> _buttons;
};

#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "ui/shared_widgets/kit_style.h"

class QLabel;

// A button without colour or shadow, half a design unit wide and one high, with an empty face.
// It takes the keyboard focus when its page opens, so that no text field holds it and the
// system's touch keyboard stays hidden; pressing it does nothing.
class WindowsHideKeyboardInvisibleButton : public QPushButton {
  Q_OBJECT
 public:
  explicit WindowsHideKeyboardInvisibleButton(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
};

// The footer line "Powered By BrelmPOS": a centred row 50 design units high with a bottom
// margin of 20, the brand mark at 40 in the primary colour, a gap of 20 and the text in the
// primary colour, medium weight.
class PoweredByBrelmPOS : public QWidget {
  Q_OBJECT
 public:
  explicit PoweredByBrelmPOS(QWidget* parent = nullptr);
};

// A glyph of the icon font drawn at the text's size and colour, a gap of 8, then the text,
// cut with an ellipsis when it does not fit. Drawn in a role of the theme (full black unless
// told), recoloured after every theme change, or in a fixed colour.
class BrelmIconWithText : public QWidget {
  Q_OBJECT
 public:
  struct Style {
    int fontSize = 14;  // pixels
    QColor color;                     // a fixed colour; invalid: the role below
    KitStyle::Ink ink = KitStyle::Ink::strongText;
    int fontWeight = QFont::Normal;
  };
  BrelmIconWithText(char32_t icon, QString text, Style style, QWidget* parent = nullptr);
  QString text() const { return _text; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _elide();
  QString _text;
  QLabel* _label = nullptr;
};

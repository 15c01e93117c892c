#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPushButton>
#include <functional>
#include <optional>

#include "ui/shared_widgets/kit_style.h"

// A flat button whose children are laid in a row or a column, centred.
class StackedButton : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    QList<QWidget*> children;
    Qt::Orientation direction = Qt::Vertical;
    std::function<void()> onPressed;
    QColor foregroundColor;  // invalid: the theme's strong text (black by default)
    QColor backgroundColor;  // invalid: none
    QColor hoverColor;       // invalid: the foreground at low opacity
    int width = 0, height = 0;
    int borderRadius = 1;
    QColor borderColor;      // invalid: primary
    int borderWidth = 1;     // 0: no outline
    QMargins padding, margin;
  };
  explicit StackedButton(Options options, QWidget* parent = nullptr);

 protected:
  // Draws the face again from the look and the theme of the moment.
  void restyle();
  Options _look;  // the look without children and action
};

// An icon glyph (or an SVG picture) with an optional label under or beside it, painted by the
// button itself: no child widgets and no style sheet. Its face (fill, outline, corners, the
// pressed fill), the icon from the icon set and the label in the kit's font are drawn from the
// theme of the moment, again after every theme change.
class BrelmIconTextButton : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    std::optional<char32_t> icon;
    std::function<void()> onPressed;
    bool isSVGIcon = false;
    QString iconPath;
    QColor iconColor;
    int iconFontSize = 30;
    QString text;
    QColor textColor;
    int textFontSize = 12;
    int fontWeight = QFont::Normal;
    int spacing = 0;
    std::optional<Qt::Orientation> direction;
    QColor foregroundColor;  // invalid: primary
    QColor backgroundColor;
    QColor hoverColor;       // the pressed fill; invalid: the foreground at low opacity
    bool isEnabled = true;
    int width = 0, height = 0;
    int borderRadius = 1;
    QColor borderColor;
    int borderWidth = 1;
    QMargins padding, margin;
    // Theme roles in place of the colours above, taken anew after every theme change.
    std::optional<KitStyle::Ink> iconInk, textInk, foregroundInk, backgroundInk;
  };
  BrelmIconTextButton(Options options, QWidget* parent = nullptr);

  // The colours the icon and label are drawn in (for tests and screens that mirror them).
  QColor iconDrawColor() const { return _iconColor; }
  QColor labelColor() const { return _labelColor; }
  // The face's fill (transparent: none) and its fill while held down.
  QColor faceColor() const { return _face; }
  QColor pressedColor() const { return _pressed; }
  // The label under or beside the icon (empty: the icon alone) is the button's text, and so its
  // accessible name. Its owner sets it again for a new language through setLabel: the button
  // keeps a given size and draws the new text.
  QString label() const { return text(); }
  void setLabel(const QString& text);
  // Where the icon and the label are drawn, in the button's coordinates (empty: not drawn).
  QRect iconRect() const { return _place().icon; }
  QRect labelRect() const { return _place().label; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Place {
    QRect icon, label;
  };
  Place _place() const;
  QSize _contentSize() const;
  QSize _labelSize() const;
  void _keepContentSize();
  void _setText(const QString& text);
  void _restyle();
  QPixmap _iconPixmap() const;
  Options _o;
  QColor _iconColor, _labelColor, _face, _border, _pressed;
  QFont _labelFont;
  mutable QPixmap _iconDrawn, _iconDisabled;  // the icon as last drawn, and its disabled look
  mutable bool _iconKept = false;  // for the colour and pixel ratio below
  mutable QColor _iconKeptColor;
  mutable qreal _iconKeptDpr = 1;
  mutable QSize _measured;  // the label's size for the text and font it was measured with
  mutable QString _measuredText;
  mutable QFont _measuredFont;
};

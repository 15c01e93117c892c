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
    QColor foregroundColor;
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

// An icon glyph (or an SVG picture) with an optional label under or beside it.
class BrelmIconTextButton : public StackedButton {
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
    QColor hoverColor;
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

 private:
  static StackedButton::Options _stacked(const Options& o, QWidget* parent, QColor* iconColor, QColor* labelColor);
  void _recolor();
  Options _o;
  QColor _iconColor, _labelColor;
};

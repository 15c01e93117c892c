#pragma once

#include <QColor>
#include <QMargins>
#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>

#include "ui/shared_widgets/kit_style.h"

// The kit's raised button: a text or any child on a rounded face with an
// optional triangular badge at its top-end corner, painted by the button itself (no style sheet).
// Lengths are logical pixels (callers scale them); `padding` is in design units of the text scale.
class Button : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    QString key;                  // object name
    int height = 0, width = 0;    // 0: the size of the content
    QWidget* child = nullptr;     // content; when absent the button shows `text`
    std::function<void()> onPressed;
    QColor backgroundColor;       // invalid: primary
    int radius = 0;
    QColor borderColor;           // invalid: primary
    bool noBorder = false;
    int elevation = 2;
    QString text;
    int fontSize = 30;
    int fontWeight = QFont::Normal;
    QColor textColor;             // invalid: the theme's text on primary (white by default)
    QMargins margin;
    double padding = 2;
    QString cornerIcon;           // the badge's glyph: a code point of the icon set, as text
    // Colours of the theme, read again after every theme change; each wins over its fixed colour.
    std::optional<KitStyle::Ink> backgroundInk, borderInk, textInk;
  };
  explicit Button(Options options, QWidget* parent = nullptr);

  const Options& options() const { return _o; }
  // Gives the face other colours of the theme (a chosen row …); an absent ink falls back to the
  // fixed colour of the options.
  void setInks(std::optional<KitStyle::Ink> background, std::optional<KitStyle::Ink> border,
               std::optional<KitStyle::Ink> text);
  // Gives a button with a fixed face size and text another size and text size (a page laid out
  // again at a new scale); 0 keeps a length as it is.
  void setMetrics(int width, int height, int fontSize);
  QColor faceColor() const { return _face; }
  bool hasBadge() const { return !_o.cornerIcon.isEmpty(); }
  // The rectangle of the face inside the margin (and above the painted shadow).
  QRect faceRect() const;
  // The code point of the icon set that the corner badge shows (0 without a badge).
  char32_t cornerGlyph() const;
  int shadowDepth() const { return _shadow; }
  // The face as drawn in the theme of the moment (fill, outline, text, corners, padding).
  const KitStyle::FaceStyle& faceStyle() const { return _style; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void _restyle();
  void _paintShadow(const QRect& face);
  void _paintBadge(const QRect& face);
  Options _o;
  QColor _face;
  KitStyle::FaceStyle _style;
  int _radius = 0;
  int _shadow = 0;
  // The size hint of the text and font it was worked out for.
  mutable QSize _hint;
  mutable QString _hintText;
  mutable QFont _hintFont;
};

// The shape and outline of a SimpleButton.
struct SimpleButtonBorder {
  int radius = 0;
  QColor color;  // invalid: no outline
  int width = 1;
  std::optional<KitStyle::Ink> ink;  // an outline of the theme, wins over `color`
};

// The parameters of SimpleButton.
struct SimpleButtonOptions {
  QString key;
  bool isEnabled = true;
  QColor foregroundColor;  // invalid: primary
  QColor backgroundColor;  // invalid: transparent
  SimpleButtonBorder border;
  QString fontFamily;
  int fontSize = 14;
  int fontWeight = QFont::Normal;
  Qt::Alignment textAlign = Qt::AlignCenter;
  int width = 0, height = 0;
  QMargins padding, margin;
  std::optional<KitStyle::Ink> backgroundInk;  // a fill of the theme, wins over `backgroundColor`
  std::optional<KitStyle::Ink> foregroundInk;  // a text colour of the theme, wins over `foregroundColor`
};

// A flat text button with an enabled switch. A disabled one has the theme's disabled veil
// (12 % black by default) and no press action.
class SimpleButton : public QPushButton {
  Q_OBJECT
 public:
  using Border = SimpleButtonBorder;
  using Options = SimpleButtonOptions;
  SimpleButton(QString text, std::function<void()> onPressed, Options options = {}, QWidget* parent = nullptr);

  void setSelectedLook(const QColor& background, const QColor& foreground);

 private:
  void _restyle();
  void _style(const QColor& background, const QColor& foreground);
  Options _o;
  QColor _lookBackground, _lookForeground;  // invalid foreground: primary
  bool _selectedLook = false;               // a look set by setSelectedLook
};

// A fixed-size flat button in the primary colour, with an outlined and a
// disabled look (disabled wins).
class PrimaryColorButton : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    QString text;
    int fontSize = 18;
    int width = 280, height = 50;
    std::function<void()> onPressed;
    bool outlined = false;
    bool disabled = false;
  };
  explicit PrimaryColorButton(Options options, QWidget* parent = nullptr);
 private:
  void _restyle();
  Options _o;
};

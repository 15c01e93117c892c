#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

#include "ui/shared_widgets/kit_style.h"

// A flat button that shows one picture, a glyph of the icon set or an SVG asset, tinted: no
// face, no outline, never focused. A tint taken from the theme follows every theme change.
class IconButton : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    char32_t glyph = 0;       // used when no asset is named
    QString svgPath;          // "assets/icons/…"
    int size = 32;            // side of the button
    int iconSize = 0;         // side of the picture; 0: the button's
    QColor color;             // a fixed tint
    std::optional<KitStyle::Ink> ink;  // a tint of the theme (wins over `color`)
    std::function<void()> onPressed;
  };
  explicit IconButton(Options options, QWidget* parent = nullptr);

  QColor tint() const;
  void setTint(const QColor& color);
  void setInk(KitStyle::Ink ink);
  QString svgPath() const { return _o.svgPath; }
  char32_t glyph() const { return _o.glyph; }
  // Shows another glyph of the icon set (an eye that opens and closes …).
  void setGlyph(char32_t glyph);

 private:
  void _paintIcon();
  Options _o;
};

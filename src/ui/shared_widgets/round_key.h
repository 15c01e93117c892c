#pragma once

#include <QFont>
#include <QPushButton>
#include <QString>

#include <functional>

#include "ui/shared_widgets/kit_style.h"

// The round key of the number and passcode pads: a circle (or a square with rounded corners) in
// the primary colour, the dark primary colour while pressed, with a white label or a white glyph
// of the icon set. Colours are read from the theme when the key paints.
class RoundKey : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    QString key;               // object name
    QString label;             // shown when there is no glyph
    char32_t glyph = 0;
    int size = 80;             // diameter, logical pixels
    std::function<void()> onPressed;
    KitStyle::Ink fill = KitStyle::Ink::primary;
    KitStyle::Ink pressedFill = KitStyle::Ink::primaryDark;
    KitStyle::Ink labelInk = KitStyle::Ink::onPrimary;
    double labelRatio = 0.36;  // label size to the diameter
    double glyphRatio = 0.42;  // glyph side to the diameter
    int labelPixelSize = 0;    // a fixed label size instead of the ratio
    int glyphSide = 0;         // a fixed glyph side instead of the ratio
    int labelWeight = 500;
    int cornerRadius = -1;     // -1: a circle; otherwise a rounded square, the radius kept within the side
  };
  explicit RoundKey(Options options, QWidget* parent = nullptr);

  QString label() const { return _o.label; }
  // The font the label is drawn in at the key's present size.
  QFont labelFont() const;
  bool isPressedLook() const { return isDown(); }
  // A new diameter and glyph side (a new design scale).
  void setSizes(int diameter, int glyphSide = 0);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Options _o;
};

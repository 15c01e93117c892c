#pragma once

#include <QComboBox>

// A drop-down drawn by the kit instead of the style: the chosen entry's text centred in the
// theme's selection ink (its placeholder, alike, when nothing is chosen), an expand-more
// glyph in the primary colour at the right, a thin rule below. Its list of entries is the
// combo box's own, in the theme's colours, each entry centred. Restyled after every theme change.
class KitDropDown : public QComboBox {
  Q_OBJECT
 public:
  explicit KitDropDown(QWidget* parent = nullptr);

  static constexpr char32_t kExpandGlyph = 0xe036;  // the icon font's "expand more" chevron
  // Where the glyph is drawn, in the drop-down.
  QRect glyphRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _restyle();
};

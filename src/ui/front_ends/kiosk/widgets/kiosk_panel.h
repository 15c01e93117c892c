#pragma once

#include <QWidget>

#include <optional>

#include "ui/shared_widgets/kit_style.h"

namespace kiosk {

// A rounded panel of the kiosk in colours of the theme: a fill, and an outline of some width
// when asked. Lengths are logical pixels (callers scale them).
class KioskPanel : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    KitStyle::Ink fill = KitStyle::Ink::cardFill;
    std::optional<KitStyle::Ink> border;
    int borderWidth = 0;
    int radius = 0;
  };
  explicit KioskPanel(Options options, QWidget* parent = nullptr);
  const Options& options() const { return _o; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Options _o;
};

}  // namespace kiosk

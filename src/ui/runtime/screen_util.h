#pragma once

#include <QObject>
#include <QSizeF>

class QWidget;

// Tells when the design scale has changed (a new screen size or design size).
class ScreenScale : public QObject {
  Q_OBJECT
 public:
  static ScreenScale& instance();

 signals:
  void changed();

 private:
  ScreenScale() = default;
};

// Design-size scaling. Each front end lays its pages out on a design canvas
// (2048×1536, 1920×1080, 1280×720, 720×1280, 1080×1920 …); lengths given in
// design units are scaled to the real screen: widths by screen width / design
// width, heights by screen height / design height, radii by the smaller of the
// two, and text by the width factor (or the smaller factor when asked).
class ScreenUtil {
 public:
  static void init(QSizeF designSize, QSizeF screenSize, bool textByWidth = true);
  // Keeps the screen size equal to the widget's size (re-measured on resize).
  static void attach(QWidget* root, QSizeF designSize, bool textByWidth = true);
  // A size that changes the scale is announced through ScreenScale.
  static void setScreenSize(QSizeF screenSize);

  static QSizeF designSize();
  static QSizeF screenSize();
  static double screenWidth() { return screenSize().width(); }
  static double screenHeight() { return screenSize().height(); }
  static double scaleWidth();
  static double scaleHeight();
  static double scaleText();
};

inline double w(double designUnits) { return designUnits * ScreenUtil::scaleWidth(); }
inline double h(double designUnits) { return designUnits * ScreenUtil::scaleHeight(); }
inline double r(double designUnits) {
  const double sw = ScreenUtil::scaleWidth(), sh = ScreenUtil::scaleHeight();
  return designUnits * (sw < sh ? sw : sh);
}
inline double sp(double designUnits) { return designUnits * ScreenUtil::scaleText(); }
// Whole-pixel forms for widget geometry and font pixel sizes.
inline int wi(double designUnits) { return int(w(designUnits) + 0.5); }
inline int hi(double designUnits) { return int(h(designUnits) + 0.5); }
inline int ri(double designUnits) { return int(r(designUnits) + 0.5); }
inline int spi(double designUnits) { return int(sp(designUnits) + 0.5) > 0 ? int(sp(designUnits) + 0.5) : 1; }

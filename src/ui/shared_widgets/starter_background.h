#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QPainter;

// The full-page background of the start pages: the picture "assets/images/starter-image.jpg"
// scaled to cover the page (a dark brand gradient when the picture is not installed), under a
// half-transparent black layer. A tap on it takes the focus away from the page's text fields.
class StarterBackground : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kPictureAsset = QStringLiteral("assets/images/starter-image.jpg");
  // What the start pages draw on the picture, the same under every theme as the picture is:
  // white texts and marks, and a light red that reads on it for an error.
  static inline const QColor kInk = QColor(Qt::white);
  static inline const QColor kErrorInk = QColor(0xFF, 0x6B, 0x6B);

  explicit StarterBackground(QWidget* parent = nullptr);

  // The gradient drawn when there is no picture: its stops from the top left corner to the bottom
  // right one, and its soft lights (a centre and a radius in parts of the page, a colour), under
  // the half-transparent black veil.
  struct Stop {
    double at;
    QColor colour;
  };
  struct Light {
    double x, y, radius;
    QColor colour;
  };
  static const QList<Stop>& gradientStops();
  static const QList<Light>& lights();
  static inline const QColor kVeil = QColor(0, 0, 0, 128);
  // That gradient, veil included, over `area`: the part of it within `part` (all of it when
  // `part` is null).
  static void paintGradient(QPainter& painter, const QRect& area, const QRect& part = QRect());

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPixmap _picture;
  QPixmap _scaled;  // the picture scaled to cover _scaledFor
  QSize _scaledFor;
};

// One soft light over a row of the page's pixels, as the background draws it (apart, so that its
// ways of working can be compared).
namespace StarterBackgroundLights {
// The light's colour (0 to 255 a channel), its alpha at the centre and the alpha it loses a pixel
// away from it.
struct Blend {
  float red, green, blue, alpha, fade;
};
// Four neighbouring pixels at a time, or eight where the processor has the vectors for it (four
// elsewhere).
enum class Lanes { four, eight };
bool eightLanesAvailable();
// The light over the columns [from, to) of `line`, which is indexed by column; a column's
// distance from the centre is (column + offset) across and the square root of vy2 down.
void blendRow(QRgb* line, int from, int to, const Blend& light, float offset, float vy2, Lanes lanes);
}  // namespace StarterBackgroundLights

#pragma once

#include <QString>
#include <QStringView>

class QWidget;

// The number of the table tracker a guest takes at the counter, keyed in on the kiosk's and the
// tablets' number pages, and the tracker's picture those pages show.
namespace guest {

class TrackerNumber {
 public:
  static constexpr int kMaxDigits = 5;
  static inline const QString kPicture = QStringLiteral("assets/images/grabNumber.png");

  // Starts from a number already given (the order's), kept as the store holds it.
  explicit TrackerNumber(const QString& start = {});

  // A digit ("0" to "9"), or "back" for the last one off. False when the key changes nothing: a
  // sixth digit, anything else, back on an empty number.
  bool key(QStringView key);
  const QString& text() const { return _text; }

 private:
  QString _text;
};

// The tracker's picture, `side` pixels square, or where the picture is not installed the
// tracker's glyph of the icon set in the primary colour; `name` is its object name.
QWidget* trackerPicture(const QString& name, int side, QWidget* parent);

}  // namespace guest

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One answer of the serial scale: the weight text as sent (unit included, "1.25LB") and the
// scale's state next to it ("In Motion" …) or a note that the answer could not be read.
struct ScaleReading {
  std::optional<QString> weight;
  std::optional<QString> message;
  bool operator==(const ScaleReading&) const = default;
};

// Gathers the scale's answer from the bytes as they arrive, in chunks of any size: line
// feeds are dropped anywhere, ETX (0x03) ends an answer. The bytes up to the first carriage
// return are the weight text, the two characters after it the state ("01" under capacity,
// "02" over capacity, "10" in motion, anything else a good reading).
class ScaleReplyBuffer {
 public:
  static constexpr char kEtx = 0x03;
  static constexpr char kLineFeed = 0x0A;
  static constexpr char kCarriageReturn = 0x0D;
  static inline const QString kUnderCapacity = QStringLiteral("Under Capacity");
  static inline const QString kOverCapacity = QStringLiteral("Over Capacity");
  static inline const QString kInMotion = QStringLiteral("In Motion");
  static inline const QString kUnreadable = QStringLiteral("Failed to parse weight");

  // Forgets what was gathered (each request does, so an answer belongs to its request).
  void clear() { _bytes.clear(); }
  // Takes one chunk; gives the answer of each ETX in it, in order. An ETX also starts the next
  // answer afresh, so a scale that sends on by itself is read answer by answer.
  QList<ScaleReading> take(const QByteArray& chunk);
  const QByteArray& pending() const { return _bytes; }

  // The reading of one answer's bytes (without ETX and line feeds).
  static ScaleReading parse(const QByteArray& answer);

 private:
  QByteArray _bytes;
};

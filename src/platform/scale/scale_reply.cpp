/*
 * Turns the scale's byte stream into readings: take() collects bytes across calls until an ETX,
 * then parse() splits the collected answer into weight and state.
 */
#include "platform/scale/scale_reply.h"

QList<ScaleReading> ScaleReplyBuffer::take(const QByteArray& chunk) {
  QList<ScaleReading> readings;
  for (const char byte : chunk) {
    if (byte == kEtx) {
      readings.append(parse(_bytes));
      _bytes.clear();
    } else if (byte != kLineFeed) {
      _bytes.append(byte);
    }
  }
  return readings;
}

ScaleReading ScaleReplyBuffer::parse(const QByteArray& answer) {
  const qsizetype end = answer.indexOf(kCarriageReturn);
  // With no carriage return, or nothing after it, there is no state to read; "1.25LB\r10" has end
  // 6 and size 9, so it passes.
  if (end < 0 || end == answer.size() - 1) return {.weight = std::nullopt, .message = kUnreadable};
  const QByteArray state = answer.mid(end + 1, 2);
  std::optional<QString> message;
  if (state == "01") message = kUnderCapacity;
  else if (state == "02") message = kOverCapacity;
  else if (state == "10") message = kInMotion;
  return {.weight = QString::fromUtf8(answer.left(end)), .message = message};
}

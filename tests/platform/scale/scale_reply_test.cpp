/*
 * Feeds byte chunks to a reply buffer and compares the readings that come out. Bytes gather across
 * take calls until an ETX (0x03) ends an answer; then the text before the first carriage return is
 * the weight, and the two characters after it choose the message. Line feeds are ignored wherever
 * they fall.
 */
#include "platform/scale/scale_reply.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// The readings that the chunks give, one after another, into one buffer.
QList<ScaleReading> _scaleReplyReadings(const QList<QByteArray>& chunks) {
  // One buffer serves all the chunks, because an answer may be cut anywhere, even between the two
  // state characters.
  ScaleReplyBuffer buffer;
  QList<ScaleReading> readings;
  for (const QByteArray& chunk : chunks) readings += buffer.take(chunk);
  return readings;
}

TEST(ScaleReplyBuffer, ChunksGiveTheReadingsOfEachEtx) {
  const std::optional<QString> none;
  // QString reads the literal as UTF-8, so the bytes e6 96 a4 in the last row compare as one
  // character.
  const auto weighs = [](const char* text, std::optional<QString> message = std::nullopt) {
    return ScaleReading{.weight = QString(text), .message = std::move(message)};
  };
  // No weight at all, unlike the row with an empty weight text, which still counts as a reading
  // with weight "".
  const ScaleReading unreadable{.weight = none, .message = ScaleReplyBuffer::kUnreadable};
  const struct {
    const char* name;
    QList<QByteArray> chunks;
    QList<ScaleReading> readings;
  } rows[] = {
      {"a steady reading in one chunk", {"\n1.25LB\r00\r\x03"}, {weighs("1.25LB")}},
      {"in motion", {"\n1.25LB\r10\r\x03"}, {weighs("1.25LB", ScaleReplyBuffer::kInMotion)}},
      {"under capacity", {"\n0.00LB\r01\r\x03"}, {weighs("0.00LB", ScaleReplyBuffer::kUnderCapacity)}},
      {"over capacity", {"\n99.99LB\r02\r\x03"}, {weighs("99.99LB", ScaleReplyBuffer::kOverCapacity)}},
      {"split over many chunks, line feeds anywhere", {"\n1.", "2\n5L", "B", "\r0", "\n0\r", "\x03"}, {weighs("1.25LB")}},
      {"one byte at a time", {"\n", "2", ".", "5", "k", "g", "\r", "1", "0", "\r", "\x03"},
       {weighs("2.5kg", ScaleReplyBuffer::kInMotion)}},
      {"nothing until the ETX", {"\n1.25LB\r00\r"}, {}},
      {"ETX before any carriage return", {"1.25LB\x03"}, {unreadable}},
      {"nothing after the carriage return", {"1.25LB\r\x03"}, {unreadable}},
      {"an empty answer", {"\x03"}, {unreadable}},
      {"an empty weight text", {"\r00\r\x03"}, {weighs("")}},
      {"one state character only", {"1.25LB\r1\x03"}, {weighs("1.25LB")}},
      {"a state the scale does not define", {"1.25LB\r20\r\x03"}, {weighs("1.25LB")}},
      {"two answers in one chunk, each read afresh", {"1.00LB\r10\r\x03\n1.50LB\r00\r\x03"},
       {weighs("1.00LB", ScaleReplyBuffer::kInMotion), weighs("1.50LB")}},
      {"bytes after an ETX start the next answer", {"0.75LB\r00\r\x03\n0.8", "0LB\r02\r\x03"},
       {weighs("0.75LB"), weighs("0.80LB", ScaleReplyBuffer::kOverCapacity)}},
      {"a weight text in UTF-8", {"1.5 \xe6\x96\xa4\r00\r\x03"}, {weighs("1.5 \xe6\x96\xa4")}},
  };
  // Of the states in the rows, 10, 01 and 02 carry a message; 00, the undefined 20 and a lone 1
  // give the weight alone.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QList<ScaleReading> got = _scaleReplyReadings(row.chunks);
    // Stops the test on a different count, as the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), row.readings.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].weight, row.readings[i].weight) << i;
      EXPECT_EQ(got[i].message, row.readings[i].message) << i;
    }
  }
}

TEST(ScaleReplyBuffer, ClearDropsAHalfAnswer) {
  ScaleReplyBuffer buffer;
  // Without the clear, the next bytes would join this half answer and its first field would still
  // be 9.99LB.
  EXPECT_TRUE(buffer.take("\n9.99LB\r0").isEmpty());
  buffer.clear();  // a new request
  const QList<ScaleReading> got = buffer.take("1.25LB\r00\r\x03");
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].weight, QString("1.25LB"));
  EXPECT_TRUE(buffer.pending().isEmpty());
}

}  // namespace

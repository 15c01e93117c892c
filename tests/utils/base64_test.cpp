#include "utils/base64.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

std::optional<QByteArray> qtDecode(const QByteArray& text) {
  const auto r = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  if (!r) return std::nullopt;
  return *r;
}

// Every text of up to six signs over an alphabet of letters, digits, the two extra signs, the
// padding sign and a few that never belong: the table reader agrees with Qt on each.
TEST(Base64, AgreesWithQtOnEveryShortText) {
  const std::string signs = "Az09+/= -_\n\x80";
  std::string text;
  int checked = 0;
  std::function<void(int)> walk = [&](int left) {
    const QByteArray bytes = QByteArray::fromStdString(text);
    const auto ours = decodeBase64(bytes);
    const auto theirs = qtDecode(bytes);
    ASSERT_EQ(ours.has_value(), theirs.has_value()) << '"' << text << '"';
    if (ours) {
      ASSERT_EQ(*ours, *theirs) << '"' << text << '"';
    }
    ++checked;
    if (left == 0) return;
    for (const char c : signs) {
      text.push_back(c);
      walk(left - 1);
      text.pop_back();
    }
  };
  walk(6);
  EXPECT_GT(checked, 3'000'000);
}

// Longer texts: encodings of random bytes, then with one sign changed, dropped or its padding
// removed.
TEST(Base64, AgreesWithQtOnDamagedEncodings) {
  std::mt19937 random(7);
  const std::string signs = "AQgw+/=*\r ";
  for (int round = 0; round < 20000; ++round) {
    QByteArray raw(int(random() % 200), Qt::Uninitialized);
    for (char& c : raw) c = char(random());
    QByteArray text = raw.toBase64();
    ASSERT_EQ(decodeBase64(text).value_or("?"), raw);
    switch (round % 4) {
      case 1:
        if (!text.isEmpty()) text[random() % text.size()] = signs[random() % signs.size()];
        break;
      case 2:
        if (!text.isEmpty()) text.remove(random() % text.size(), 1);
        break;
      case 3:
        while (text.endsWith('=')) text.chop(1);
        break;
      default: break;
    }
    const auto ours = decodeBase64(text);
    const auto theirs = qtDecode(text);
    ASSERT_EQ(ours.has_value(), theirs.has_value()) << text.constData();
    if (ours) {
      ASSERT_EQ(*ours, *theirs) << text.constData();
    }
  }
}

}  // namespace

#include "utils/text_out.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rec::TextOut;

// Pieces of every size written by each way in, against the same text built in a string.
TEST(TextOut, GrowsAcrossItsBufferAndKeepsEverythingWritten) {
  TextOut out;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string piece(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
    switch (i % 3) {
      case 0:
        out.put(piece);
        break;
      case 1:
        for (const char c : piece) out.put(c);
        break;
      default: {
        char* p = out.room(piece.size() + 10);  // more room than is used
        for (const char c : piece) *p++ = c;
        out.commit(p);
      }
    }
    expected += piece;
    ASSERT_EQ(out.size(), expected.size());
  }
  EXPECT_EQ(out.view(), expected);
  EXPECT_EQ(out.str(), expected);
}

TEST(TextOut, AWriterOpenedInsideAnotherHasItsOwnBuffer) {
  TextOut outer;
  outer.put("{\"a\":");
  {
    TextOut inner;
    inner.put(std::string(10000, 'x'));  // grows past anything the outer one holds
    EXPECT_EQ(inner.size(), 10000u);
  }
  outer.put("1}");
  EXPECT_EQ(outer.view(), "{\"a\":1}");
  TextOut next;
  next.put("2");
  EXPECT_EQ(next.view(), "2") << "each text starts empty";
}

TEST(TextOut, ATextAboveTheKeptSizeIsLetGoAndTheNextTextIsWhole) {
  {
    TextOut big;
    big.put(std::string(TextOut::kKeptLimit + 1, 'b'));
    EXPECT_EQ(big.size(), TextOut::kKeptLimit + 1);
  }
  for (int round = 0; round < 2; ++round) {
    TextOut out;
    EXPECT_EQ(out.size(), 0u);
    out.put("[1,2]");
    EXPECT_EQ(out.view(), "[1,2]");
  }
}

}  // namespace

// The record readers over parsed documents and the text writer: the cases where reading a
// document in place, or writing text directly, could differ from the tree road.
#include "utils/record_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "utils/json_text.h"
#include "utils/json_view.h"

namespace kit_text_test {

// Two integer widths and a real, all optional, so that a row of a test can give one and leave the
// others empty.
struct Numbers {
  std::optional<qint64> big;
  std::optional<int> small;
  std::optional<double> real;
  POS_RECORD(Numbers)
};
POS_RECORD_FIELDS(Numbers, POS_FIELD(big), POS_FIELD(small), POS_FIELD(real))

struct Texts {
  QString name;
  std::optional<QString> local;
  std::optional<Json> extra;
  qint64 sectionId = 0;
  POS_RECORD(Texts)
};
// key replaces the member's name in the JSON, so local is read and written under a key that is not
// ASCII and takes several bytes per letter.
POS_RECORD_FIELDS(Texts, POS_FIELD(name), POS_FIELD(local).key("名前"), POS_FIELD(extra),
                  POS_FIELD(sectionId).alt("sectionID"))

struct Tree {
  qint64 id = 0;
  QList<std::shared_ptr<Tree>> children;
  POS_IDENTITY_RECORD(Tree)
};
POS_IDENTITY_RECORD_FIELDS(Tree, POS_FIELD(id), POS_FIELD(children))

}  // namespace kit_text_test

namespace {

using kit_text_test::Numbers;
using kit_text_test::Texts;
using kit_text_test::Tree;

// The document is a temporary that lives until fromJson has returned, so the record must hold its
// own values by then.
Numbers readNumbers(const std::string& text) { return Numbers::fromJson(JsonDocument::parse(text).root()); }

// What a record read gives: the record, or the error text.
template <class Read>
std::string outcome(Read&& read) {
  // Turns the errors into text so that two ways of reading can be compared as strings. The parse
  // prefix tells a text the parser refused from a parsed text the record refused; other exceptions
  // pass through and fail the test.
  try {
    read();
    return "ok";
  } catch (const RecordError& e) {
    return e.what();
  } catch (const Json::parse_error& e) {
    return std::string("parse error: ") + e.what();
  }
}

TEST(RecordKitDocument, IntegersAtTheEdgesOfInt64) {
  struct Row {
    const char* text;
    std::optional<qint64> big;
    const char* error;
  };
  // The limits are met exactly and then passed by one: 9223372036854775807 reads,
  // 9223372036854775808 does not. A value that is no number gets a different message from a number
  // out of range.
  const Row rows[] = {
      {R"({"big": 9223372036854775807})", std::numeric_limits<qint64>::max(), nullptr},
      {R"({"big": -9223372036854775808})", std::numeric_limits<qint64>::min(), nullptr},
      {R"({"big": 0})", 0, nullptr},
      {R"({"big": -0})", 0, nullptr},
      {R"({"big": 9007199254740993})", 9007199254740993LL, nullptr},  // beyond 2^53, kept exactly
      {R"({"big": 12.9})", 12, nullptr},                              // reals are cut to integers
      {R"({"big": -12.9})", -12, nullptr},
      {R"({"big": 9223372036854775808})", std::nullopt, "type error at big: expected an integer in range, got number"},
      {R"({"big": 18446744073709551615})", std::nullopt, "type error at big: expected an integer in range, got number"},
      {R"({"big": 1e300})", std::nullopt, "type error at big: expected an integer in range, got number"},
      {R"({"big": "12"})", std::nullopt, "type error at big: expected a number, got string"},
      {R"({"big": true})", std::nullopt, "type error at big: expected a number, got boolean"},
      {R"({"small": 2147483647})", std::nullopt, nullptr},
      {R"({"small": 2147483648})", std::nullopt, "type error at small: expected an integer in range, got number"},
      {R"({"small": -2147483649})", std::nullopt, "type error at small: expected an integer in range, got number"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    if (row.error) {
      EXPECT_EQ(outcome([&] { readNumbers(row.text); }), row.error);
      // The tree road gives the same error.
      EXPECT_EQ(outcome([&] { Numbers::fromJson(Json::parse(row.text)); }), row.error);
    } else {
      const Numbers n = readNumbers(row.text);
      EXPECT_EQ(n.big, row.big);
      EXPECT_EQ(n, Numbers::fromJson(Json::parse(row.text)));
    }
  }
  // The row above with this text checks that big stays empty; the value of small itself is checked
  // here.
  EXPECT_EQ(readNumbers(R"({"small": 2147483647})").small, 2147483647);
}

TEST(RecordKitDocument, RealsAtTheEdgesOfDouble) {
  struct Row {
    const char* text;
    double real;
  };
  // The largest, smallest normal and smallest denormal doubles must come back exactly.
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one,
  // 9007199254740992; the integer field above keeps it as it is.
  const Row rows[] = {
      {R"({"real": 1.7976931348623157e308})", std::numeric_limits<double>::max()},
      {R"({"real": 2.2250738585072014e-308})", std::numeric_limits<double>::min()},
      {R"({"real": 5e-324})", std::numeric_limits<double>::denorm_min()},
      {R"({"real": 0.1})", 0.1},
      {R"({"real": 1})", 1.0},
      {R"({"real": 9007199254740993})", 9007199254740992.0},  // an integer read as the nearest real
      {R"({"real": 18446744073709551615})", 18446744073709551615.0},
      {R"({"real": 1E2})", 100.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(readNumbers(row.text).real, row.real);
    EXPECT_EQ(readNumbers(row.text), Numbers::fromJson(Json::parse(row.text)));
  }
  const Numbers negativeZero = readNumbers(R"({"real": -0.0})");
  ASSERT_TRUE(negativeZero.real);
  // -0.0 equals 0.0, so the comparison used for the rows would miss a lost sign.
  EXPECT_TRUE(std::signbit(*negativeZero.real));
  // Reals beyond double are not JSON the parser takes.
  EXPECT_EQ(outcome([&] { readNumbers(R"({"real": 1e400})"); }).rfind("parse error: ", 0), 0u);
}

TEST(RecordKitDocument, EscapedAndNonAsciiKeysAndTexts) {
  // The escape 006d is the letter m, so the first key is name once unescaped and has to match the
  // table in that form. The pair d83c, df5c joins into one character beyond 16 bits.
  const Texts t = Texts::fromJson(JsonDocument::parse(std::string(
      R"({"na\u006de": "caf\u00e9 \ud83c\udf5c \"q\" \\ \/ \t", "\u540d\u524d": "牛肉面", "extra": {"ключ": "значение"}})")).root());
  EXPECT_EQ(t.name, QString::fromUtf8("café 🍜 \"q\" \\ / \t"));
  EXPECT_EQ(t.local, QString::fromUtf8("牛肉面"));
  ASSERT_TRUE(t.extra);
  EXPECT_EQ(t.extra->dump(), "{\"ключ\":\"значение\"}");
  // A key that only looks alike is another key.
  EXPECT_EQ(Texts::fromJson(JsonDocument::parse(std::string(R"({"Name": "x", "name ": "y"})")).root()).name, "");

  struct Bad {
    const char* text;
    const char* why;
  };
  // The z after the control byte also ends the hex escape; a letter from a to f would be taken as
  // another digit.
  const Bad bad[] = {
      {"{\"name\": \"\\ud800\"}", "a lone surrogate"},
      {"{\"name\": \"\\udc00\\ud800\"}", "surrogates out of order"},
      {"{\"name\": \"\xff\xfe\"}", "bytes that are not UTF-8"},
      {"{\"name\": \"\xc3\"}", "a cut UTF-8 sequence"},
      {"{\"name\": \"a\x01z\"}", "a raw control character"},
      {"{\"name\": \"\\x41\"}", "an unknown escape"},
  };
  for (const Bad& row : bad) {
    SCOPED_TRACE(row.why);
    EXPECT_THROW(JsonDocument::parse(std::string(row.text)), Json::parse_error);
    // The three ways in must agree: parse and parseJsonText throw, tryParse hands back a document
    // that is not ok. strlen will do because the texts hold no zero byte.
    EXPECT_THROW(parseJsonText(row.text, row.text + std::strlen(row.text)), Json::parse_error);
    EXPECT_FALSE(JsonDocument::tryParse(std::string(row.text)).ok());
  }
}

TEST(RecordKitDocument, DuplicateKeysTheLaterWins) {
  // As the tree parser does: the later value, at the earlier place.
  const std::string text = R"({"name": "a", "sectionID": 4, "name": "b", "extra": {"x": 1, "y": 2, "x": 3}})";
  // name ends as b. The key sectionId is not in the text, so the second key gives 4. Inside extra,
  // x takes the later 3 but stays ahead of y.
  const Texts t = Texts::fromJson(JsonDocument::parse(text).root());
  EXPECT_EQ(t.name, "b");
  EXPECT_EQ(t.sectionId, 4);
  ASSERT_TRUE(t.extra);
  EXPECT_EQ(t.extra->dump(), R"({"x":3,"y":2})");
  EXPECT_EQ(JsonDocument::parse(text).root()["name"].text(), "b");
  EXPECT_EQ(parseJsonText(text.data(), text.data() + text.size()).dump(), Json::parse(text).dump());
  // Large objects too (their members are indexed when converted).
  std::string wide = "{";
  // Writes k0 to k39 with a comma after each, which the repeated keys then follow. k7 comes again
  // as text and k39 as null, so both must change their value and keep their place.
  for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  wide += "\"k7\":\"again\",\"k39\":null}";
  EXPECT_EQ(parseJsonText(wide.data(), wide.data() + wide.size()).dump(), Json::parse(wide).dump());
  // A null under the key falls back to the second key, whichever comes first.
  EXPECT_EQ(Texts::fromJson(JsonDocument::parse(std::string(R"({"sectionID": 5, "sectionId": null})")).root()).sectionId, 5);
}

std::string textNested(int depth) {
  std::string text;
  // Opens depth objects with their lists, then closes them from the inside out; the innermost list
  // stays empty. Depth 2 gives {"id":1,"children":[{"id":1,"children":[]}]}.
  for (int i = 0; i < depth; ++i) text += "{\"id\":1,\"children\":[";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST(RecordKitDocument, DeepNesting) {
  // Each level of a tree record is two levels of JSON (an object and its list).
  const std::string atLimit = textNested(256);
  // Follows the first child down to a node without children and counts the nodes, so a tree cut
  // short while reading shows as a smaller number.
  auto depthOf = [](const Tree::Ptr& root) {
    int depth = 0;
    for (Tree::Ptr t = root; t; t = t->children.isEmpty() ? nullptr : t->children.first()) ++depth;
    return depth;
  };
  // 256 records make exactly 512 levels, the deepest a document may go.
  EXPECT_EQ(depthOf(Tree::fromJson(JsonDocument::parse(atLimit).root())), 256);
  // One more record adds two levels, 514 in total, and is refused.
  const std::string over = textNested(257);
  try {
    JsonDocument::parse(over);
    FAIL() << "a document deeper than the limit was read";
  } catch (const Json::parse_error& e) {
    EXPECT_NE(std::string(e.what()).find("document nests deeper than 512 levels"), std::string::npos) << e.what();
  }
  // A well-formed document far too deep is refused for its depth before anything walks it.
  const JsonDocument refused = JsonDocument::tryParse(std::string(100000, '[') + std::string(100000, ']'));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "document nests deeper than 512 levels");
  EXPECT_TRUE(refused.root().isAbsent());
  // Unclosed, it is malformed before it is deep.
  EXPECT_EQ(JsonDocument::tryParse(std::string(100000, '[')).error().rfind("malformed JSON: ", 0), 0u);
}

TEST(RecordKitDocument, TruncatedAndMalformedDocuments) {
  // Nothing, spaces alone, cuts at several points, a second document or a stray letter after the
  // first, and forms that are not JSON, such as a trailing comma, a bare key or a number with a
  // leading zero.
  const char* const rows[] = {
      "",
      "   ",
      R"({"name": "Pho")",
      R"({"name": "Ph)",
      R"({"name": )",
      R"({"name")",
      R"([{"id": 1}, {"id": 2})",
      R"({"name": "Pho"} {"name": "Bun"})",
      R"({"name": "Pho"} x)",
      R"({"name": "Pho",})",
      R"({name: "Pho"})",
      R"({"real": 01})",
      R"({"real": tru})",
  };
  for (const char* text : rows) {
    SCOPED_TRACE(text);
    try {
      JsonDocument::parse(std::string(text));
      ADD_FAILURE() << "read";
    } catch (const Json::parse_error& e) {
      EXPECT_NE(std::string(e.what()).find("malformed JSON: "), std::string::npos) << e.what();
    }
    const JsonDocument doc = JsonDocument::tryParse(std::string(text));
    // The calls that do not throw report the same refusal: tryParse through error(),
    // parseJsonTextOrDiscarded as a discarded value.
    EXPECT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().rfind("malformed JSON: ", 0), 0u) << doc.error();
    EXPECT_TRUE(parseJsonTextOrDiscarded(text, text + std::strlen(text)).is_discarded());
  }
  // A document that parses but is not an object does not read.
  EXPECT_EQ(outcome([] { Texts::fromJson(JsonDocument::parse(std::string("[1]")).root()); }),
            "type error: expected an object, got array");
}

TEST(RecordKitDocument, ParsedBytesWithAndWithoutRoomAfterThem) {
  QByteArray roomy;
  // Reserving 1024 leaves free bytes behind the short text. The raw view below has none of its own
  // behind its 17, so there the parser must not count on room after the end.
  roomy.reserve(1024);
  roomy.append(R"({"name": "roomy"})");
  EXPECT_EQ(Texts::fromJson(JsonDocument::parse(roomy).root()).name, "roomy");
  const QByteArray tight = QByteArray::fromRawData(R"({"name": "tight"})", 17);
  EXPECT_EQ(Texts::fromJson(JsonDocument::parse(tight).root()).name, "tight");
  // Documents outlive the parser's reuse: a second document leaves the first one whole.
  const JsonDocument first = JsonDocument::parse(std::string(R"({"name": "first"})"));
  const JsonDocument second = JsonDocument::parse(std::string(R"({"name": "second"})"));
  EXPECT_EQ(first.root()["name"].text(), "first");
  EXPECT_EQ(second.root()["name"].text(), "second");
}

// Parsers and their padded copies are reused from document to document on a thread: large and
// small documents, refused ones and empty texts in any order each read as themselves, and a
// document still alive keeps its own parser.
TEST(RecordKitDocument, ReusedParsersReadEachDocumentAsItself) {
  // pad is not a field of Texts; it makes the document as large as asked, and the record reader
  // skips it.
  const auto bigText = [](const std::string& name, std::size_t size) {
    return R"({"name": ")" + name + R"(", "pad": ")" + std::string(size, 'x') + R"("})";
  };
  const JsonDocument kept = JsonDocument::parse(bigText("kept", 400 * 1024));
  // The second round starts with parsers left over from the first, whose last text was empty and
  // refused.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Texts::fromJson(JsonDocument::parse(bigText("large", 900 * 1024)).root()).name, "large");
    EXPECT_EQ(Texts::fromJson(JsonDocument::parse(bigText("smaller", 300 * 1024)).root()).name, "smaller");
    EXPECT_FALSE(JsonDocument::tryParse(std::string()).ok());
    // The first 1000 bytes end inside pad, so its string is left open.
    EXPECT_FALSE(JsonDocument::tryParse(bigText("cut", 500 * 1024).substr(0, 1000)).ok());
    EXPECT_EQ(Texts::fromJson(JsonDocument::parse(std::string(R"({"name": "small"})")).root()).name, "small");
    EXPECT_FALSE(JsonDocument::tryParse(QByteArray()).ok());
  }
  EXPECT_EQ(kept.root()["name"].text(), "kept");
  EXPECT_EQ(kept.root()["pad"].text().size(), 400u * 1024u);
}

// --- the text writer ---------------------------------------------------------------------------

TEST(RecordKitTextWriter, NumbersAsTheTreeWriterWritesThem) {
  // The values lie around the points where the written form changes, at the ends of the double
  // range, and outside what a JSON number can express, as NaN and the infinities are. The tree's
  // dump is the reference that the text writer has to match.
  const double reals[] = {1.0,
                          0.1,
                          1e300,
                          -0.0,
                          0.0,
                          1e-7,
                          1e21,
                          1e15,
                          1e16,
                          123456789.125,
                          -2.5e-5,
                          1.0 / 3.0,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          9007199254740993.0,
                          std::nan(""),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  for (const double real : reals) {
    SCOPED_TRACE(real);
    const Numbers n{.real = real};
    EXPECT_EQ(rec::jsonText(n), n.toJson().dump());
  }
  const qint64 integers[] = {0, -1, 9007199254740993LL, std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()};
  for (const qint64 big : integers) {
    SCOPED_TRACE(big);
    // -2147483647 - 1 is the smallest int; in -2147483648 the digits would already be of a wider
    // type before the minus applies.
    const Numbers n{.big = big, .small = -2147483647 - 1};
    EXPECT_EQ(rec::jsonText(n), n.toJson().dump());
  }
  // A fixed text as well, so that a change shared by both writers would show: nulls are written
  // and 1.0 keeps its point.
  EXPECT_EQ(rec::jsonText(Numbers{.real = 1.0}), R"({"big":null,"small":null,"real":1.0})");
}

TEST(RecordKitTextWriter, TextsEscapedAsTheTreeWriterEscapesThem) {
  QString controls;
  // Every code below 0x20, zero included, since JSON does not allow these unescaped in a string.
  for (char16_t c = 0; c < 0x20; ++c) controls += QChar(c);
  const QString texts[] = {
      QString(),
      QStringLiteral("plain"),
      controls,
      QStringLiteral("\"quoted\" \\ back / slash \x7f"),
      QString::fromUtf8("café 牛肉面 🍜 ключ"),
      QString::fromUtf8("mixed\n牛肉面\t\"x\""),
      QString(300, QLatin1Char('a')) + QStringLiteral("\n"),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    // The same text goes through a plain field, an optional one under the non-ASCII key and a
    // string inside Json. The line break used as a key checks that keys are escaped too.
    const Texts t{.name = text, .local = text, .extra = Json{{"k", text.toStdString()}, {"\n", 1}}};
    EXPECT_EQ(rec::jsonText(t), t.toJson().dump());
  }
  EXPECT_EQ(rec::jsonText(Texts{.name = QString::fromUtf8("a\x01")}),
            R"({"name":"a\u0001","名前":null,"extra":null,"sectionId":0})");
}

TEST(RecordKitTextWriter, IdentityRecordsAndNestedLists) {
  // Twenty levels of shared pointers, written from the pointer itself; an empty pointer gives
  // null.
  const Tree::Ptr tree = Tree::fromJson(JsonDocument::parse(std::string(textNested(20))).root());
  EXPECT_EQ(rec::jsonText(tree), tree->toJson().dump());
  EXPECT_EQ(rec::jsonText(Tree::Ptr()), "null");
}

}  // namespace

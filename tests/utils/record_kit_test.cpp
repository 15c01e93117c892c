/*
 * Checks how a record type, declared by a macro in the struct and a field table after it, is read
 * from JSON, written, compared, copied and turned into text. The types in kit_test differ in what
 * their tables ask for: defaults, second keys, required keys, nesting, identity. The usual path is
 * that JSON text is parsed, fromJson fills the fields in the table, and toJson, == or toString
 * then shows what was kept. Value records come back from fromJson as objects and identity records
 * as shared pointers, and the equality and copy tests rest on that difference.
 */
#include "utils/record_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace kit_test {

struct Tag {
  QString tagId;
  POS_RECORD(Tag)
};
POS_RECORD_FIELDS(Tag, POS_FIELD(tagId))

struct Sample {
  std::optional<qint64> optInt;
  // 7 rather than 0, so that a kept default can be told from a zeroed field.
  qint64 count = 7;
  std::optional<double> optReal;
  double price = 0;
  bool active = false;
  std::optional<bool> optBool;
  QString name;
  std::optional<QString> note;
  std::optional<DateTime> at;
  std::optional<Tag> tag;
  Tag defaultTag = Tag{.tagId = "default"};
  QList<Tag> tags;
  std::optional<QList<Tag>> optTags;
  QList<qint64> ids;
  // Not empty by default, so a missing key (one item, blank) differs from an explicit empty list.
  ReadOnlyList<QString> labels = {QStringLiteral("blank")};
  std::optional<Json> extra;
  qint64 sectionId = 0;
  QString status;
  POS_RECORD(Sample)
};
// The order here is the order of the written keys. alt names a second key that is read but not
// written, and orElse supplies status when its key is missing or null.
POS_RECORD_FIELDS(Sample,
  POS_FIELD(optInt), POS_FIELD(count), POS_FIELD(optReal), POS_FIELD(price), POS_FIELD(active),
  POS_FIELD(optBool), POS_FIELD(name), POS_FIELD(note), POS_FIELD(at), POS_FIELD(tag),
  POS_FIELD(defaultTag), POS_FIELD(tags), POS_FIELD(optTags), POS_FIELD(ids), POS_FIELD(labels),
  POS_FIELD(extra), POS_FIELD(sectionId).alt("sectionID"),
  POS_FIELD(status).orElse([] { return QStringLiteral("open"); }))

struct Needy {
  QString branchName;
  std::optional<QString> hidden;
  POS_RECORD(Needy)
};
// required refuses a missing or null branchName. omitNull leaves hidden out of the written JSON
// when it is empty, where the optionals of Sample are written as null.
POS_RECORD_FIELDS(Needy, POS_FIELD(branchName).required(), POS_FIELD(hidden).omitNull())

struct Line {
  // Line, Seat and Check nest three deep, to give an error path with two list indexes.
  double price = 0;
  POS_RECORD(Line)
};
POS_RECORD_FIELDS(Line, POS_FIELD(price))

struct Seat {
  QList<Line> detailsList;
  POS_RECORD(Seat)
};
POS_RECORD_FIELDS(Seat, POS_FIELD(detailsList))

struct Check {
  QList<Seat> seatList;
  POS_RECORD(Check)
};
POS_RECORD_FIELDS(Check, POS_FIELD(seatList))

struct Node {
  qint64 id = 0;
  QList<std::shared_ptr<Node>> children;
  std::shared_ptr<Node> parent;  // assigned after reading, not in the table
  POS_IDENTITY_RECORD(Node)
};
// parent is left out, so neither reading nor writing touches it, and a link back up cannot send
// the writer round in a circle.
POS_IDENTITY_RECORD_FIELDS(Node, POS_FIELD(id), POS_FIELD(children))

struct Holder {
  std::shared_ptr<Node> node;
  POS_RECORD(Holder)
};
POS_RECORD_FIELDS(Holder, POS_FIELD(node))

// Keys around the widths the reader compares keys in (eight bytes at a time, then the tail).
struct KeyWidths {
  // The names are 7, 8, 9, 16 and 17 bytes long: just under, at and just past one step of eight,
  // then at and just past the second.
  qint64 abcdefg = 0;
  qint64 abcdefgh = 0;
  qint64 abcdefghi = 0;
  qint64 abcdefghijklmnop = 0;
  qint64 abcdefghijklmnopq = 0;
  POS_RECORD(KeyWidths)
};
POS_RECORD_FIELDS(KeyWidths, POS_FIELD(abcdefg), POS_FIELD(abcdefgh), POS_FIELD(abcdefghi),
                  POS_FIELD(abcdefghijklmnop), POS_FIELD(abcdefghijklmnopq))

struct KeyWidthsList {
  QList<KeyWidths> rows;
  POS_RECORD(KeyWidthsList)
};
POS_RECORD_FIELDS(KeyWidthsList, POS_FIELD(rows))

}  // namespace kit_test

namespace {
using namespace kit_test;

Json parse(const char* text) { return Json::parse(text); }

RecordError readError(const char* text) {
  try {
    Sample::fromJson(parse(text));
  } catch (const RecordError& e) {
    return e;
  }
  // Reached when the record was read after all. The failure is recorded here and a blank error
  // returned, so the caller's remaining rows still run.
  ADD_FAILURE() << "no error for " << text;
  return RecordError(RecordError::Kind::Type, "", "");
}

TEST(RecordKitRead, MissingAndNullGiveTheSameDefaults) {
  const Sample missing = Sample::fromJson(Json::object());
  const Json written = missing.toJson();
  Json allNull = Json::object();
  // The keys come from a written Sample, which includes its empty optionals as null, so a field
  // added to the table without omitNull joins this test by itself.
  for (auto it = written.begin(); it != written.end(); ++it) allNull[it.key()] = nullptr;
  const Sample nulls = Sample::fromJson(allNull);

  EXPECT_EQ(missing, nulls);
  EXPECT_FALSE(missing.optInt.has_value());
  EXPECT_EQ(missing.count, 7);
  EXPECT_FALSE(missing.optReal.has_value());
  EXPECT_FALSE(missing.optBool.has_value());
  EXPECT_EQ(missing.name, "");
  EXPECT_FALSE(missing.at.has_value());
  EXPECT_FALSE(missing.tag.has_value());
  EXPECT_EQ(missing.defaultTag.tagId, "default");
  EXPECT_TRUE(missing.tags.isEmpty());
  EXPECT_FALSE(missing.optTags.has_value());
  ASSERT_EQ(missing.labels.size(), 1);
  EXPECT_EQ(missing.labels.at(0), "blank");
  EXPECT_EQ(missing.status, "open");
}

TEST(RecordKitRead, NumbersAreConvertedByFieldKind) {
  struct Case {
    const char* json;
    qint64 optInt;
  };
  // Fractions are cut towards zero, not rounded: 2.9 gives 2 and -2.9 gives -2. 1e3 is written as
  // a real but gives the whole number 1000.
  for (const Case& c : {Case{R"({"optInt": 2.9})", 2}, Case{R"({"optInt": -2.9})", -2},
                        Case{R"({"optInt": 2})", 2}, Case{R"({"optInt": 1e3})", 1000}}) {
    EXPECT_EQ(Sample::fromJson(parse(c.json)).optInt, c.optInt) << c.json;
  }
  EXPECT_EQ(Sample::fromJson(parse(R"({"optReal": 3})")).optReal, 3.0);
  EXPECT_EQ(Sample::fromJson(parse(R"({"ids": [1, 2.5, -3.9]})")).ids, (QList<qint64>{1, 2, -3}));
}

TEST(RecordKitRead, WrongKindsFailWithTheKeyPath) {
  struct Case {
    const char* json;
    RecordError::Kind kind;
    const char* path;
  };
  // 1e30 is a number but beyond qint64, so it counts as the wrong type. 13:45 has the right JSON
  // kind, a string, but is no date and time, hence Format. A null list item is refused although a
  // null key falls back to the default. The path names the key found in the text, so sectionID and
  // not sectionId.
  const Case cases[] = {
      {R"({"optInt": "2"})", RecordError::Kind::Type, "optInt"},
      {R"({"count": true})", RecordError::Kind::Type, "count"},
      {R"({"optInt": 1e30})", RecordError::Kind::Type, "optInt"},
      {R"({"active": 1})", RecordError::Kind::Type, "active"},
      {R"({"active": "true"})", RecordError::Kind::Type, "active"},
      {R"({"name": 5})", RecordError::Kind::Type, "name"},
      {R"({"tag": []})", RecordError::Kind::Type, "tag"},
      {R"({"tags": {}})", RecordError::Kind::Type, "tags"},
      {R"({"tags": [null]})", RecordError::Kind::Type, "tags[0]"},
      {R"({"tags": [{"tagId": "a"}, {"tagId": 5}]})", RecordError::Kind::Type, "tags[1].tagId"},
      {R"({"ids": [1, "2"]})", RecordError::Kind::Type, "ids[1]"},
      {R"({"extra": [1]})", RecordError::Kind::Type, "extra"},
      {R"({"at": "13:45"})", RecordError::Kind::Format, "at"},
      {R"({"at": 5})", RecordError::Kind::Type, "at"},
      {R"({"sectionID": "x"})", RecordError::Kind::Type, "sectionID"},
  };
  for (const Case& c : cases) {
    const RecordError e = readError(c.json);
    EXPECT_EQ(e.kind, c.kind) << c.json;
    EXPECT_EQ(e.path, c.path) << c.json;
  }
  EXPECT_THROW(Sample::fromJson(parse("[]")), RecordError);
}

TEST(RecordKitRead, FailureDeepInsideFailsTheWholeRecord) {
  try {
    // The empty object in the middle reads as a seat without lines; it still counts, so the bad
    // price is under index 2.
    Check::fromJson(parse(R"({"seatList": [{"detailsList": []}, {}, {"detailsList": [{"price": "x"}]}]})"));
    FAIL() << "expected an error";
  } catch (const RecordError& e) {
    EXPECT_EQ(e.path, "seatList[2].detailsList[0].price");
    EXPECT_NE(std::string(e.what()).find("seatList[2].detailsList[0].price"), std::string::npos);
  }
}

TEST(RecordKitRead, RequiredKeysAndSecondKeys) {
  EXPECT_THROW(Needy::fromJson(Json::object()), RecordError);
  EXPECT_THROW(Needy::fromJson(parse(R"({"branchName": null})")), RecordError);
  EXPECT_EQ(Needy::fromJson(parse(R"({"branchName": "Main"})")).branchName, "Main");

  EXPECT_EQ(Sample::fromJson(parse(R"({"sectionID": 4})")).sectionId, 4);
  // With both keys set the first wins, 3 over 4, but a null first key gives way to the second.
  EXPECT_EQ(Sample::fromJson(parse(R"({"sectionId": 3, "sectionID": 4})")).sectionId, 3);
  EXPECT_EQ(Sample::fromJson(parse(R"({"sectionId": null, "sectionID": 4})")).sectionId, 4);
  const Json written = Sample::fromJson(parse(R"({"sectionID": 4})")).toJson();
  EXPECT_EQ(written["sectionId"], 4);
  EXPECT_FALSE(written.contains("sectionID"));
}

TEST(RecordKitRead, KeysInAnyOrderAndUnknownKeys) {
  const Sample a = Sample::fromJson(parse(R"({"name": "x", "zzz": 1, "count": 2, "optInt": 1})"));
  EXPECT_EQ(a.name, "x");
  EXPECT_EQ(a.count, 2);
  EXPECT_EQ(a.optInt, 1);
}

TEST(RecordKitRead, KeysMatchOnlyByEveryByteAndTheirLength) {
  // Each row after the first meets, where the one before had a key, a key one byte or one
  // letter's case away from it: the reader's guess of the next key must not take it.
  const KeyWidthsList list = KeyWidthsList::fromJson(parse(R"({"rows": [
      {"abcdefg": 1, "abcdefgh": 2, "abcdefghi": 3, "abcdefghijklmnop": 4, "abcdefghijklmnopq": 5},
      {"abcdefG": 1, "abcdefgH": 2, "abcdefghI": 3, "abcdefghijklmnoP": 4, "abcdefghijklmnopQ": 5},
      {"abcdef": 1, "abcdefg_": 2, "abcdefgh_": 3, "abcdefghijklmno": 4, "abcdefghijklmnopqr": 5},
      {"Abcdefg": 1, "abcdefgh\u0000": 2, "abcdefghijklmnopq": 5, "abcdefgh": 2},
      {"bcdefgh": 1, "abcdefghijklmnop": 4, "abcdefghijklmnpo": 9, "abcdefg": 1}]})"));
  using Row = std::array<qint64, 5>;
  // Rows two and three match nothing and keep their zeros. Row four has its known keys out of
  // table order, the 17 byte one before the 8 byte one. In row five abcdefghijklmnpo has the right
  // length but its last two letters swapped, so its 9 must not replace the 4.
  const Row expected[] = {{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 2, 0, 0, 5}, {1, 0, 0, 4, 0}};
  ASSERT_EQ(list.rows.size(), 5);
  for (qsizetype i = 0; i < list.rows.size(); ++i) {
    const KeyWidths& r = list.rows.at(i);
    EXPECT_EQ((Row{r.abcdefg, r.abcdefgh, r.abcdefghi, r.abcdefghijklmnop, r.abcdefghijklmnopq}), expected[i])
        << "row " << i;
  }
}

TEST(RecordKitWrite, EveryKeyInDeclarationOrderWithNulls) {
  const Sample s = Sample::fromJson(parse(R"({"name": "Pho", "price": 5})"));
  const Json j = s.toJson();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"optInt", "count", "optReal", "price", "active", "optBool",
                                            "name", "note", "at", "tag", "defaultTag", "tags", "optTags",
                                            "ids", "labels", "extra", "sectionId", "status"}));
  EXPECT_TRUE(j["optInt"].is_null());
  EXPECT_TRUE(j["optTags"].is_null());
  // 5 is an integer in the text; the double field makes it 5.0 when written.
  EXPECT_EQ(j.dump().find(R"("price":5.0)") != std::string::npos, true) << j.dump();
  EXPECT_EQ(j["defaultTag"], parse(R"({"tagId": "default"})"));

  const Json needy = Needy{.branchName = "Main"}.toJson();
  EXPECT_EQ(needy.dump(), R"({"branchName":"Main"})");
}

TEST(RecordKitWrite, RoundTripGivesAnEqualRecord) {
  const Json full = parse(R"({
    "optInt": 3, "count": 4, "optReal": 0.1, "price": 1e21, "active": true, "optBool": false,
    "name": "粉 Pho", "note": "n", "at": "2024-05-01T13:45:00.250391Z", "tag": {"tagId": "t"},
    "defaultTag": {"tagId": "d"}, "tags": [{"tagId": "a"}, {"tagId": "b"}], "optTags": [],
    "ids": [1, 2], "labels": ["x", "y"], "extra": {"b": [1, {"c": null}], "a": 1},
    "sectionId": 9, "status": "closed"})");
  const Sample first = Sample::fromJson(full);
  const Json written = first.toJson();
  const Sample second = Sample::fromJson(written);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.hashValue(), second.hashValue());
  EXPECT_EQ(written["at"], "2024-05-01T13:45:00.250391Z");
  // Equal records could still be written with other number forms or another key order, so the
  // texts are compared too.
  EXPECT_EQ(written.dump(), second.toJson().dump());
  EXPECT_NE(written.dump().find(R"("price":1e+21)"), std::string::npos) << written.dump();
}

TEST(RecordKitEquality, ValueEqualityAndHash) {
  const Json base = parse(R"({"tags": [{"tagId": "a"}, {"tagId": "b"}], "extra": {"x": 1, "y": [2]}})");
  const Sample a = Sample::fromJson(base);
  const Sample b = Sample::fromJson(base);
  EXPECT_EQ(a, b);
  // Equal records must hash alike through both qHash and std::hash, or hashed containers would
  // keep duplicates and miss entries.
  EXPECT_EQ(qHash(a), qHash(b));
  EXPECT_EQ(std::hash<Sample>()(a), std::hash<Sample>()(b));

  const Sample swapped = Sample::fromJson(parse(R"({"tags": [{"tagId": "b"}, {"tagId": "a"}], "extra": {"x": 1, "y": [2]}})"));
  EXPECT_FALSE(a == swapped);

  // Key order inside a Json field does not count, unlike the order of list items above, and the
  // hash has to ignore it too.
  const Sample reordered = Sample::fromJson(parse(R"({"tags": [{"tagId": "a"}, {"tagId": "b"}], "extra": {"y": [2], "x": 1}})"));
  EXPECT_EQ(a, reordered);
  EXPECT_EQ(a.hashValue(), reordered.hashValue());

  const Sample utc = Sample::fromJson(parse(R"({"at": "2024-05-01T13:45:00Z"})"));
  // The same digits without the Z are local time, and that alone makes the records differ.
  const Sample local = Sample::fromJson(parse(R"({"at": "2024-05-01T13:45:00"})"));
  EXPECT_FALSE(utc == local);

  std::unordered_set<Sample> set{a, b, swapped};
  EXPECT_EQ(set.size(), 2u);
}

TEST(RecordKitEquality, IdentityRecordsCompareByIdentity) {
  const Json j = parse(R"({"id": 1, "children": [{"id": 2}]})");
  // Two reads of one text give two objects, so == between them is false even though their JSON is
  // the same.
  const auto one = Node::fromJson(j);
  const auto other = Node::fromJson(j);
  EXPECT_TRUE(one == one);
  EXPECT_FALSE(one == other);
  ASSERT_EQ(one->children.size(), 1);
  EXPECT_EQ(one->children[0]->id, 2);
  EXPECT_EQ(one->toJson(), other->toJson());

  const Holder h1{.node = one};
  const Holder h2{.node = one};
  const Holder h3{.node = other};
  // A value record that holds an identity record compares the pointer: h1 and h2 share one node,
  // h3 has another with the same content.
  EXPECT_EQ(h1, h2);
  EXPECT_FALSE(h1 == h3);

  // copyWith makes a new node and lets the function change it. The children are copied as
  // pointers, so a change to a child would show in both.
  const auto copy = one->copyWith([](Node& n) { n.id = 5; });
  EXPECT_EQ(copy->id, 5);
  EXPECT_EQ(one->id, 1);
  EXPECT_EQ(copy->children[0], one->children[0]);  // shares its nested records
}

TEST(RecordKitCopy, CopyWithKeepsOrClearsFields) {
  const Sample s = Sample::fromJson(parse(R"({"optInt": 3, "name": "a"})"));
  EXPECT_EQ(s.copyWith([](Sample&) {}), s);
  // The function works on a copy, so a field can be emptied as well as set, while s keeps its 3.
  const Sample cleared = s.copyWith([](Sample& c) { c.optInt = std::nullopt; });
  EXPECT_FALSE(cleared.optInt.has_value());
  EXPECT_EQ(cleared.name, "a");
  EXPECT_EQ(s.optInt, 3);
}

TEST(RecordKitLists, ReadOnlyListRefusesChanges) {
  Sample s = Sample::fromJson(parse(R"({"labels": ["b", "a"]})"));
  // The changing methods exist but throw when called. The order b, a checked below shows that sort
  // moved nothing before it threw.
  EXPECT_THROW(s.labels.sort(), UnsupportedOperationError);
  EXPECT_THROW(s.labels.append("c"), UnsupportedOperationError);
  EXPECT_THROW(s.labels.removeAt(0), UnsupportedOperationError);
  EXPECT_EQ(s.labels.list(), (QList<QString>{"b", "a"}));
  EXPECT_TRUE(Sample::fromJson(parse(R"({"labels": []})")).labels.isEmpty());
}

TEST(RecordKitText, TextForm) {
  const Tag t{.tagId = "x"};
  EXPECT_EQ(t.toString(), "Tag(tagId: x)");
  const Sample s = Sample::fromJson(parse(
      R"({"price": 5, "optReal": 0.1, "tags": [{"tagId": "a"}], "at": "2024-05-01T13:45:00Z", "labels": []})"));
  const QString text = s.toString();
  // Empty optionals print as null and doubles keep a point, so 5 becomes 5.0. The time prints with
  // a space for the T and three digits of fraction.
  EXPECT_TRUE(text.startsWith("Sample(optInt: null, count: 7, optReal: 0.1, price: 5.0, active: false")) << text.toStdString();
  EXPECT_TRUE(text.contains("at: 2024-05-01 13:45:00.000Z")) << text.toStdString();
  EXPECT_TRUE(text.contains("tags: [Tag(tagId: a)]")) << text.toStdString();
  EXPECT_TRUE(text.contains("labels: []")) << text.toStdString();
}

TEST(RecordKitText, ShortestDoubles) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{5.0, "5.0"}, Case{0.1, "0.1"}, Case{1e21, "1e+21"}, Case{1e-7, "1e-7"},
                        Case{1.5e-7, "1.5e-7"}, Case{0.000001, "0.000001"}, Case{123456789.0, "123456789.0"},
                        Case{-3.1, "-3.1"}, Case{0.1 + 0.2, "0.30000000000000004"}, Case{1e20, "100000000000000000000.0"},
                        Case{1.0006944444444446, "1.0006944444444446"}, Case{0.0, "0.0"}}) {
    EXPECT_EQ(rec::shortestDouble(c.value), c.text);
  }
}

}  // namespace

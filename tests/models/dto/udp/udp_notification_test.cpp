/*
 * Checks the notifications that tell stations about changes: a JSON envelope whose Data field
 * holds Base64 text of a zlib stream of UTF-8. fromText parses the frame and fromJson reads its
 * fields, but the data is unpacked only when payload is called, so a readable envelope can still
 * have a broken payload. Errors differ by stage: text that is no event object and bad payloads
 * raise MessageError, wrong or missing fields raise RecordError. Frames made elsewhere keep the
 * reader from being tested only against its own writer.
 */
#include "models/dto/udp/udp_notification.h"

#include <gtest/gtest.h>

#include "utils/record_kit.h"

namespace {

// Frames below were made outside the program with Python, for example:
//   python3 -c 'import zlib,base64,json; d=base64.b64encode(zlib.compress(b"paid")).decode();
//     print(json.dumps({"CompanyID":"c-17","Targets":["POS-1","POS-2"],"UpdateType":"ORDER","Data":d,
//                       "Beep":False,"Timestamp":"2026-03-14T09:26:53.589Z"}))'
constexpr const char* kOrderFrame =
    R"({"CompanyID": "c-17", "Targets": ["POS-1", "POS-2"], "UpdateType": "ORDER", "Data": "eJwrSMxMAQAEHQGf", "Beep": false, "Timestamp": "2026-03-14T09:26:53.589Z"})";
// Data: base64.b64encode(zlib.compress(json.dumps({"id":1207,"nameList":[]}).encode()))
constexpr const char* kMenuItemFrame =
    R"({"CompanyID": "c-17", "Targets": [], "UpdateType": "MENUITEM", "Data": "eJyrVspMUbJSMDQyMNdRUMpLzE31ySwuAYpEx9YCAG2GCA0="})";

TEST(UDPNotificationFrames, DecodesFramesMadeElsewhere) {
  const auto order = UDPNotification::fromText(kOrderFrame);
  EXPECT_EQ(order.companyID, "c-17");
  EXPECT_EQ(order.targets, (QList<QString>{"POS-1", "POS-2"}));
  EXPECT_EQ(order.updateType, "ORDER");
  EXPECT_EQ(order.beep, false);
  // The expected time is UTC and keeps its 589 milliseconds.
  EXPECT_EQ(order.timestamp, DateTime::fromFields(2026, 3, 14, 9, 26, 53, 589, 0, true));
  EXPECT_EQ(order.payload(), "paid");
  // A station is addressed when its name is in Targets, so POS-3 is not.
  EXPECT_TRUE(order.isAddressedTo("POS-2"));
  EXPECT_FALSE(order.isAddressedTo("POS-3"));

  const auto menu = UDPNotification::fromText(kMenuItemFrame);
  EXPECT_TRUE(menu.targets.isEmpty());
  // Beep and Timestamp may be missing; they then stay unset, which differs from a Beep of false.
  EXPECT_FALSE(menu.beep.has_value());
  EXPECT_FALSE(menu.timestamp.has_value());
  const Json item = Json::parse(menu.payload().toStdString());
  EXPECT_EQ(item["id"], 1207);
}

TEST(UDPNotificationFrames, PayloadsMadeElsewhere) {
  struct Case {
    const char* data;  // python3: base64.b64encode(zlib.compress(TEXT.encode("utf-8")))
    QString text;
  };
  // Empty data gives empty text and is not treated as a broken stream. The last case has
  // characters outside ASCII, so decoding as Latin-1 would fail it.
  const Case cases[] = {
      {"", QString()},
      {"eJwrSMxMAQAEHQGf", QStringLiteral("paid")},
      {"eJxzTkw7vFLh6fa5L/rnAAAoMQbj", QStringLiteral(u"Café 川菜")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    UDPNotification message;
    message.data = QString::fromLatin1(c.data);
    EXPECT_EQ(message.payload(), c.text);
  }
  UDPNotification roundTrip;
  // The check is on the decoded text, not the encoded string, since zlib streams of the same text
  // may differ in their bytes.
  roundTrip.data = UDPNotification::encodePayload(QStringLiteral(u"open · 川"));
  EXPECT_EQ(roundTrip.payload(), QStringLiteral(u"open · 川"));
}

TEST(UDPNotificationFrames, BrokenPayloadsGiveAClearError) {
  struct Case {
    const char* name;
    const char* data;
  };
  // Each entry breaks a different stage: Base64 decoding, the zlib header, the end of the stream,
  // or the UTF-8 text. Raw deflate and gzip hold compressed data too, but their framing is not
  // zlib's and is refused.
  const Case cases[] = {
      {"not Base64", "not base64!"},
      {"Base64 of plain text", "cGFpZA=="},
      // zlib.compress(b"open order status")[:-5]
      {"truncated zlib stream", "eJzLL0jNU8gvSkktUiguSSwpLQY="},
      // zlib.compressobj(wbits=-15)
      {"raw deflate", "K0jMTAEA"},
      // gzip.compress(b"paid", mtime=0)
      {"gzip", "H4sIAAAAAAACAytIzEwBADirjv0EAAAA"},
      // zlib.compress(b"\xff\xfepaid")
      {"not UTF-8", "eJz7/68gMTMFAA8PA5w="},
      // zlib.compress(b"paid") + b"xx"
      {"data after the stream", "eJwrSMxMAQAEHQGfeHg="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UDPNotification message;
    message.data = QString::fromLatin1(c.data);
    // A try block is used so that the error text can be checked as well as its type; it must
    // mention the payload. Another exception type would escape and fail the test.
    try {
      message.payload();
      ADD_FAILURE() << "no error";
    } catch (const UDPNotification::MessageError& e) {
      EXPECT_NE(std::string(e.what()).find("payload"), std::string::npos) << e.what();
    }
    // The inflater is kept between payloads: a broken one leaves nothing behind for the next.
    UDPNotification next;
    // A valid payload follows every broken one, so an inflater that was not reset after an error
    // would show up here.
    next.data = QStringLiteral("eJwrSMxMAQAEHQGf");
    EXPECT_EQ(next.payload(), "paid");
  }
}

TEST(UDPNotificationJson, RequiredKeysAreCapitalisedAndStrict) {
  const Json good = Json::parse(kOrderFrame);
  for (const char* key : {"CompanyID", "Targets", "UpdateType", "Data"}) {
    SCOPED_TRACE(key);
    // Absent and null are tried separately, because a reader could accept one and refuse the
    // other.
    Json missing = good;
    missing.erase(key);
    EXPECT_THROW(UDPNotification::fromJson(missing), RecordError);
    Json null = good;
    null[key] = nullptr;
    EXPECT_THROW(UDPNotification::fromJson(null), RecordError);
  }
  struct Case {
    const char* name;
    const char* key;
    Json value;
  };
  // Each case changes one field of a frame that otherwise reads well, so the error can come only
  // from that field. Beep and Timestamp are optional, yet a value of the wrong type is still
  // refused and not read as unset. Lists are checked entry by entry.
  const Case wrong[] = {
      {"company as a number", "CompanyID", 17},
      {"targets as text", "Targets", "POS-1"},
      {"a target that is not text", "Targets", Json::array({"POS-1", 2})},
      {"a null target", "Targets", Json::array({nullptr})},
      {"update type as a list", "UpdateType", Json::array()},
      {"data as an object", "Data", Json::object()},
      {"beep as text", "Beep", "true"},
      {"timestamp that is no date", "Timestamp", "yesterday"},
      {"timestamp as a number", "Timestamp", 1710408413},
  };
  for (const auto& c : wrong) {
    SCOPED_TRACE(c.name);
    Json json = good;
    json[c.key] = c.value;
    EXPECT_THROW(UDPNotification::fromJson(json), RecordError);
  }
  Json lower = good;
  // Key names are case-sensitive: "companyID" does not stand in for "CompanyID".
  lower.erase("CompanyID");
  lower["companyID"] = "c-17";
  EXPECT_THROW(UDPNotification::fromJson(lower), RecordError);
}

TEST(UDPNotificationJson, WriterGivesTheSameSixKeys) {
  // The dump fixes key order, the milliseconds and the Z suffix; Data is written back unchanged,
  // still encoded.
  EXPECT_EQ(UDPNotification::fromText(kOrderFrame).toJson().dump(),
            R"({"CompanyID":"c-17","Targets":["POS-1","POS-2"],"UpdateType":"ORDER","Data":"eJwrSMxMAQAEHQGf",)"
            R"("Beep":false,"Timestamp":"2026-03-14T09:26:53.589Z"})");
  Json json = Json::parse(kMenuItemFrame);
  // A null Timestamp reads like an absent one. On writing, both unset fields appear as null, so
  // the object still has six keys.
  json["Timestamp"] = nullptr;
  const auto message = UDPNotification::fromJson(json);
  EXPECT_TRUE(message.toJson()["Beep"].is_null());
  EXPECT_TRUE(message.toJson()["Timestamp"].is_null());
  EXPECT_EQ(message.toJson().size(), 6u);
}

TEST(UDPNotificationFrames, TextThatIsNotAnEventObjectGivesAClearError) {
  // These cover empty text, a cut-off object, valid JSON that is not an object, and extra text
  // after a complete object.
  const char* broken[] = {"", "{", "[1,2]", "\"ORDER\"", "{\"CompanyID\": \"c\"} trailing"};
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    EXPECT_THROW(UDPNotification::fromText(text), UDPNotification::MessageError);
  }
  // This text is a proper object, so it gets past parsing and fails on its missing keys, which is
  // a RecordError.
  EXPECT_THROW(UDPNotification::fromText(R"({"CompanyID":"c"})"), RecordError);
}

}  // namespace

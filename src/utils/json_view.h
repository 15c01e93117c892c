#pragma once

// JSON text from outside, parsed once into a compact read-only document that the record
// readers walk in place: no tree of nlohmann values is built, and only the values a reader
// asks for become QStrings, numbers or (for fields held as raw JSON) nlohmann values.
//
//   const JsonDocument doc = JsonDocument::parse(body);   // Json::parse_error when malformed
//   const Order::Ptr order = Order::fromJson(doc.root());
//
// A JsonView is valid while its document lives. The parser refuses documents nested deeper
// than maxJsonDepth before anything walks them, so recursive walks over a view are bounded.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "utils/json_fwd.h"
#include "utils/json_text.h"

class JsonView {
 public:
  // Integers that fit int64 are Int; larger ones that fit uint64 are Uint.
  enum class Kind : std::uint8_t { Absent, Null, Bool, Int, Uint, Real, Text, Array, Object };

  // An absent value: what a lookup of a missing key gives.
  JsonView() = default;

  Kind kind() const;
  bool isAbsent() const { return _doc == nullptr; }
  // Absent or JSON null: missing for a reader's purposes.
  bool isMissing() const { return _doc == nullptr || kind() == Kind::Null; }
  bool isNull() const { return kind() == Kind::Null; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isText() const { return kind() == Kind::Text; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isNumber() const {
    const Kind k = kind();
    return k == Kind::Int || k == Kind::Uint || k == Kind::Real;
  }
  bool isInteger() const {
    const Kind k = kind();
    return k == Kind::Int || k == Kind::Uint;
  }
  // The kind's name as nlohmann names it ("null", "boolean", "number", "string", "array",
  // "object"), so messages read the same whichever form a value came in.
  const char* typeName() const;

  // The value of a scalar of the matching kind (unchecked beyond the simdjson accessors: a
  // value of another kind gives 0 / false / "").
  bool boolValue() const;
  std::int64_t intValue() const;
  std::uint64_t uintValue() const;
  double numberValue() const;  // any number as a double
  std::string_view text() const;

  // Elements of an array or members of an object (0 for scalars).
  std::size_t size() const;

  // The value of the last member named `key` (a later duplicate wins, as in the tree parser),
  // absent when there is none or this is not an object. Scans the object: for occasional
  // look-ups; record readers index the members once instead.
  JsonView operator[](std::string_view key) const;

  // Members in document order: fn(std::string_view key, const JsonView& value).
  template <class F>
  void forEachMember(F&& fn) const {
    _members(
        [](void* ctx, std::string_view key, const JsonView& value) { (*static_cast<F*>(ctx))(key, value); },
        &fn);
  }
  // Elements in order: fn(const JsonView& element).
  template <class F>
  void forEachElement(F&& fn) const {
    _elements([](void* ctx, const JsonView& value) { (*static_cast<F*>(ctx))(value); }, &fn);
  }

  // The value as an nlohmann tree (objects keep their key order; a later duplicate key
  // replaces the earlier value in place). Json() for an absent value.
  Json toJson() const;

 private:
  friend class JsonDocument;
  friend struct JsonViewAccess;
  void _members(void (*fn)(void*, std::string_view, const JsonView&), void* ctx) const;
  void _elements(void (*fn)(void*, const JsonView&), void* ctx) const;

  // A simdjson DOM element: the document and the value's place on its tape.
  const void* _doc = nullptr;
  std::size_t _index = 0;
};

class JsonDocument {
 public:
  // Parses `text`; Json::parse_error when it is not one well-formed JSON value (malformed,
  // truncated, trailing text, invalid UTF-8) or nests deeper than maxJsonDepth.
  static JsonDocument parse(std::string_view text);
  static JsonDocument parse(const QByteArray& bytes);
  static JsonDocument parse(const char* begin, const char* end) {
    return parse(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  }
  // The same, without throwing: a document whose ok() is false and whose error() says why.
  static JsonDocument tryParse(std::string_view text);
  static JsonDocument tryParse(const QByteArray& bytes);
  // The text of a tree, parsed (for callers that hold a tree and a reader that takes views).
  static JsonDocument fromTree(const Json& tree);

  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  bool ok() const { return _error.empty(); }
  const std::string& error() const { return _error; }
  // The top value; absent when the text did not parse.
  JsonView root() const { return _root; }

  struct State;  // the parser that owns the document

 private:
  JsonDocument() = default;
  static JsonDocument _parse(const char* data, std::size_t size, bool padded, bool throwing);

  std::unique_ptr<State> _state;
  JsonView _root;
  std::string _error;
};

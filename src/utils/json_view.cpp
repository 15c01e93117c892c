#include "utils/json_view.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "utils/json.h"
#include "utils/json_view_access.h"
#include "utils/json_view_testing.h"

namespace dom = simdjson::dom;

namespace {

dom::element el(const JsonView& v) { return JsonViewAccess::element(v); }
JsonView wrap(const dom::element& e) { return JsonViewAccess::view(e); }

// The tape counts an array's elements or an object's members up to 0xFFFFFF and reads that
// value for every larger one. Tests lower the cap to reach the saturated case cheaply.
std::size_t& _tapeCountCap() {
  static std::size_t cap = 0xFFFFFF;
  return cap;
}

std::size_t _elementCount(const dom::array& a) {
  const std::size_t n = std::min(a.size(), _tapeCountCap());
  if (n < _tapeCountCap()) return n;
  std::size_t count = 0;
  for ([[maybe_unused]] dom::element x : a) ++count;
  return count;
}

std::size_t _memberCount(const dom::object& o) {
  const std::size_t n = std::min(o.size(), _tapeCountCap());
  if (n < _tapeCountCap()) return n;
  std::size_t count = 0;
  for ([[maybe_unused]] dom::key_value_pair x : o) ++count;
  return count;
}

}  // namespace

JsonView::Kind JsonView::kind() const {
  if (_doc == nullptr) return Kind::Absent;
  switch (el(*this).type()) {
    case dom::element_type::ARRAY: return Kind::Array;
    case dom::element_type::OBJECT: return Kind::Object;
    case dom::element_type::INT64: return Kind::Int;
    case dom::element_type::UINT64: return Kind::Uint;
    case dom::element_type::DOUBLE: return Kind::Real;
    case dom::element_type::STRING: return Kind::Text;
    case dom::element_type::BOOL: return Kind::Bool;
    case dom::element_type::NULL_VALUE: return Kind::Null;
  }
  return Kind::Null;
}

const char* JsonView::typeName() const {
  switch (kind()) {
    case Kind::Absent:
    case Kind::Null: return "null";
    case Kind::Bool: return "boolean";
    case Kind::Int:
    case Kind::Uint:
    case Kind::Real: return "number";
    case Kind::Text: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  return "null";
}

bool JsonView::boolValue() const {
  bool out = false;
  if (_doc != nullptr && el(*this).get_bool().get(out)) return false;
  return out;
}

std::int64_t JsonView::intValue() const {
  std::int64_t out = 0;
  if (_doc != nullptr && el(*this).get_int64().get(out)) return 0;
  return out;
}

std::uint64_t JsonView::uintValue() const {
  std::uint64_t out = 0;
  if (_doc != nullptr && el(*this).get_uint64().get(out)) return 0;
  return out;
}

double JsonView::numberValue() const {
  if (_doc == nullptr) return 0;
  const dom::element e = el(*this);
  switch (e.type()) {
    case dom::element_type::INT64: return static_cast<double>(std::int64_t(e.get_int64().value_unsafe()));
    case dom::element_type::UINT64: return static_cast<double>(std::uint64_t(e.get_uint64().value_unsafe()));
    case dom::element_type::DOUBLE: return double(e.get_double().value_unsafe());
    default: return 0;
  }
}

std::string_view JsonView::text() const {
  std::string_view out;
  if (_doc != nullptr && el(*this).get_string().get(out)) return {};
  return out;
}

std::size_t JsonView::size() const {
  if (_doc == nullptr) return 0;
  const dom::element e = el(*this);
  switch (e.type()) {
    case dom::element_type::ARRAY: return _elementCount(e.get_array().value_unsafe());
    case dom::element_type::OBJECT: return _memberCount(e.get_object().value_unsafe());
    default: return 0;
  }
}

void JsonViewTesting::setTapeCountCap(std::size_t cap) { _tapeCountCap() = cap == 0 ? 0xFFFFFF : cap; }

JsonView JsonView::operator[](std::string_view key) const {
  if (_doc == nullptr) return {};
  const dom::element e = el(*this);
  if (e.type() != dom::element_type::OBJECT) return {};
  JsonView found;
  const dom::object o = e.get_object().value_unsafe();
  for (dom::key_value_pair member : o) {
    if (member.key == key) found = wrap(member.value);
  }
  return found;
}

void JsonView::_members(void (*fn)(void*, std::string_view, const JsonView&), void* ctx) const {
  if (_doc == nullptr) return;
  const dom::element e = el(*this);
  if (e.type() != dom::element_type::OBJECT) return;
  const dom::object o = e.get_object().value_unsafe();
  for (dom::key_value_pair member : o) fn(ctx, member.key, wrap(member.value));
}

void JsonView::_elements(void (*fn)(void*, const JsonView&), void* ctx) const {
  if (_doc == nullptr) return;
  const dom::element e = el(*this);
  if (e.type() != dom::element_type::ARRAY) return;
  const dom::array a = e.get_array().value_unsafe();
  for (dom::element element : a) fn(ctx, wrap(element));
}

namespace {

Json treeOf(const dom::element& e) {
  switch (e.type()) {
    case dom::element_type::NULL_VALUE: return Json();
    case dom::element_type::BOOL: return Json(bool(e.get_bool().value_unsafe()));
    case dom::element_type::INT64: {
      const std::int64_t v = e.get_int64().value_unsafe();
      // The tree parser keeps non-negative integers unsigned; so does this conversion, so a
      // converted tree compares and dumps exactly like a parsed one.
      if (v >= 0) return Json(static_cast<std::uint64_t>(v));
      return Json(v);
    }
    case dom::element_type::UINT64: return Json(std::uint64_t(e.get_uint64().value_unsafe()));
    case dom::element_type::DOUBLE: return Json(double(e.get_double().value_unsafe()));
    case dom::element_type::STRING: {
      const std::string_view s = e.get_string().value_unsafe();
      return Json(std::string(s));
    }
    case dom::element_type::ARRAY: {
      Json out = Json::array();
      auto& array = out.get_ref<Json::array_t&>();
      const dom::array a = e.get_array().value_unsafe();
      array.reserve(_elementCount(a));
      for (dom::element element : a) array.push_back(treeOf(element));
      return out;
    }
    case dom::element_type::OBJECT: {
      Json out = Json::object();
      auto& object = out.get_ref<Json::object_t&>();
      const dom::object o = e.get_object().value_unsafe();
      const std::size_t n = _memberCount(o);
      object.reserve(n);
      // A later duplicate key replaces the earlier value in place. Small objects search the
      // members already added; large ones keep an index of them by position, keyed by the
      // document's own text of each key, which stays put however the member list grows.
      std::unordered_map<std::string_view, std::size_t> seen;
      const bool indexed = n > 16;
      for (dom::key_value_pair member : o) {
        std::size_t at = object.size();
        if (indexed) {
          const auto [it, inserted] = seen.try_emplace(member.key, object.size());
          if (!inserted) at = it->second;
        } else {
          for (std::size_t i = 0; i < object.size(); ++i) {
            if ((object.begin() + static_cast<std::ptrdiff_t>(i))->first == member.key) {
              at = i;
              break;
            }
          }
        }
        if (at < object.size()) {
          (object.begin() + static_cast<std::ptrdiff_t>(at))->second = treeOf(member.value);
        } else {
          object.Json::object_t::Container::emplace_back(std::string(member.key), treeOf(member.value));
        }
      }
      return out;
    }
  }
  return Json();
}

}  // namespace

Json JsonView::toJson() const {
  if (_doc == nullptr) return Json();
  return treeOf(el(*this));
}

// ---------------------------------------------------------------------------------------------

struct JsonDocument::State {
  dom::parser parser;
  // A padded copy of a text that has no room after its end (the parser reads past it).
  std::unique_ptr<char[]> copy;
  std::size_t copyCapacity = 0;

  const char* paddedCopy(const char* data, std::size_t size) {
    if (!copy || copyCapacity < size) {
      copy.reset(new char[size + simdjson::SIMDJSON_PADDING]);
      copyCapacity = size;
    }
    std::memcpy(copy.get(), data, size);
    std::memset(copy.get() + size, 0, simdjson::SIMDJSON_PADDING);
    return copy.get();
  }
  std::size_t capacity() const { return std::max(parser.capacity(), copyCapacity); }
};

namespace {

// Parsers are kept for the next parse on the same thread: a parser's buffers are sized to its
// largest document, and fresh buffers cost a page fault per page they touch, which for a store
// payload of some megabytes takes longer than the parse itself. Up to four parsers of small
// documents (replies, events, orders) are kept, and one of a large document (the store
// payload, about twice its size resident); a document above the large limit lets its parser go.
constexpr std::size_t kKeptCapacity = 256 * 1024;
constexpr std::size_t kKeptParsers = 4;
constexpr std::size_t kKeptLargeCapacity = 64 * 1024 * 1024;

struct KeptStates {
  std::vector<std::unique_ptr<JsonDocument::State>> small;
  std::unique_ptr<JsonDocument::State> large;
};

KeptStates& keptStates() {
  thread_local KeptStates kept;
  return kept;
}

std::unique_ptr<JsonDocument::State> takeState(std::size_t size) {
  KeptStates& kept = keptStates();
  if (size > kKeptCapacity && kept.large) return std::move(kept.large);
  if (!kept.small.empty()) {
    auto state = std::move(kept.small.back());
    kept.small.pop_back();
    return state;
  }
  if (kept.large) return std::move(kept.large);
  return std::make_unique<JsonDocument::State>();
}

void keepState(std::unique_ptr<JsonDocument::State> state) {
  KeptStates& kept = keptStates();
  const std::size_t capacity = state->capacity();
  if (capacity <= kKeptCapacity) {
    if (kept.small.size() < kKeptParsers) kept.small.push_back(std::move(state));
  } else if (capacity <= kKeptLargeCapacity && (!kept.large || kept.large->capacity() <= capacity)) {
    kept.large = std::move(state);
  }
}

std::string depthMessage() {
  return "document nests deeper than " + std::to_string(maxJsonDepth) + " levels";
}

}  // namespace

JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept {
  if (this != &other) {
    JsonDocument dying(std::move(*this));
    _state = std::move(other._state);
    _root = other._root;
    _error = std::move(other._error);
    other._root = JsonView();
  }
  return *this;
}

JsonDocument::~JsonDocument() {
  if (_state) keepState(std::move(_state));
}

JsonDocument JsonDocument::_parse(const char* data, std::size_t size, bool padded, bool throwing) {
  JsonDocument doc;
  doc._state = takeState(size);
  dom::parser& parser = doc._state->parser;
  simdjson::error_code error = simdjson::SUCCESS;
  // The parser refuses a document reaching its limit, so a document nested exactly
  // maxJsonDepth levels deep (as jsonNestsDeeperThan counts) needs one more.
  constexpr std::size_t depthLimit = static_cast<std::size_t>(maxJsonDepth) + 1;
  if (parser.max_depth() != depthLimit || parser.capacity() < size) {
    error = parser.allocate(std::max<std::size_t>(size, parser.capacity()), depthLimit);
  }
  if (!padded) data = doc._state->paddedCopy(data, size);
  dom::element root;
  if (!error) error = parser.parse(data, size, false).get(root);
  if (error) {
    keepState(std::move(doc._state));
    doc._error = error == simdjson::DEPTH_ERROR ? depthMessage()
                                                : std::string("malformed JSON: ") + simdjson::error_message(error);
    if (throwing) throw Json::parse_error::create(101, 0, doc._error, nullptr);
    return doc;
  }
  doc._root = wrap(root);
  return doc;
}

JsonDocument JsonDocument::parse(std::string_view text) { return _parse(text.data(), text.size(), false, true); }

JsonDocument JsonDocument::parse(const QByteArray& bytes) {
  // A buffer with room after its text needs no padded copy.
  const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
  return _parse(bytes.constData(), static_cast<std::size_t>(bytes.size()), padded, true);
}

JsonDocument JsonDocument::tryParse(std::string_view text) { return _parse(text.data(), text.size(), false, false); }

JsonDocument JsonDocument::tryParse(const QByteArray& bytes) {
  const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
  return _parse(bytes.constData(), static_cast<std::size_t>(bytes.size()), padded, false);
}

JsonDocument JsonDocument::fromTree(const Json& tree) {
  std::string text;
  try {
    text = tree.dump();
  } catch (const Json::type_error&) {
    // A tree built in the program may hold a text that is not UTF-8 (no parsed text can):
    // such bytes are read as U+FFFD.
    text = tree.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
  return _parse(text.data(), text.size(), true, true);
}

#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace rec {

// The text that the record writers append to. Appends are inline, and the buffer is the one
// the thread kept from its last text: a text of some hundred KB is written into memory that
// is already in use, instead of fresh pages the system must first map and clear, which cost
// more than the writing itself. One buffer is kept per thread while it holds at most
// kKeptLimit bytes; a second text written while the first is open (a nested writer) gets a
// buffer of its own.
class TextOut {
 public:
  static constexpr std::size_t kKeptLimit = std::size_t{8} << 20;

  TextOut();
  ~TextOut();
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void put(char c) {
    if (_at == _end) _grow(1);
    *_at++ = c;
  }
  void put(const char* text, std::size_t n) {
    if (static_cast<std::size_t>(_end - _at) < n) _grow(n);
    std::memcpy(_at, text, n);
    _at += n;
  }
  void put(std::string_view text) { put(text.data(), text.size()); }

  // Room for `n` more characters: write them from the pointer returned, then commit the
  // pointer past the last one written.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(_end - _at) < n) _grow(n);
    return _at;
  }
  void commit(char* end) { _at = end; }

  std::size_t size() const { return static_cast<std::size_t>(_at - _begin); }
  std::string_view view() const { return {_begin, size()}; }
  std::string str() const { return std::string(_begin, size()); }

 private:
  void _grow(std::size_t more);

  char* _begin = nullptr;
  char* _at = nullptr;
  char* _end = nullptr;
  bool _kept = false;  // the thread's kept buffer, given back at the end
};

}  // namespace rec

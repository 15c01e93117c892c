#include "utils/text_out.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace rec {

namespace {

constexpr std::size_t kFirstCapacity = 4096;

struct KeptBuffer {
  char* data = nullptr;
  std::size_t capacity = 0;
  bool inUse = false;
  ~KeptBuffer() { std::free(data); }
};

thread_local KeptBuffer kept;

char* allocate(char* old, std::size_t capacity) {
  void* p = std::realloc(old, capacity);
  if (!p) throw std::bad_alloc();
  return static_cast<char*>(p);
}

}  // namespace

TextOut::TextOut() {
  std::size_t capacity = 0;
  if (!kept.inUse) {
    kept.inUse = true;
    _kept = true;
    _begin = kept.data;
    capacity = kept.capacity;
    kept.data = nullptr;
    kept.capacity = 0;
  }
  if (!_begin) {
    capacity = kFirstCapacity;
    _begin = allocate(nullptr, capacity);
  }
  _at = _begin;
  _end = _begin + capacity;
}

TextOut::~TextOut() {
  const auto capacity = static_cast<std::size_t>(_end - _begin);
  if (_kept) {
    kept.inUse = false;
    if (capacity <= kKeptLimit) {
      kept.data = _begin;
      kept.capacity = capacity;
      return;
    }
  }
  std::free(_begin);
}

void TextOut::_grow(std::size_t more) {
  const std::size_t used = size();
  const auto capacity = static_cast<std::size_t>(_end - _begin);
  const std::size_t wanted = std::max({capacity * 2, used + more, kFirstCapacity});
  _begin = allocate(_begin, wanted);
  _at = _begin + used;
  _end = _begin + wanted;
}

}  // namespace rec

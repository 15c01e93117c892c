#pragma once

#include <QHash>
#include <QList>

#include <utility>
#include <vector>

// A hash map that iterates in insertion order. Putting a key again replaces its value and keeps
// its place. Small maps (the names of a record by language, a few entries) are searched in
// place and build their hash index only once they grow past kScanned entries.
template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  void insert(const K& key, V value) {
    if (V* found = find(key)) {
      *found = std::move(value);
      return;
    }
    _entries.emplace_back(key, std::move(value));
    if (!_index.isEmpty()) {
      _index.insert(key, static_cast<qsizetype>(_entries.size() - 1));
    } else if (_entries.size() > kScanned) {
      _index.reserve(static_cast<qsizetype>(_entries.size()));
      for (std::size_t i = 0; i < _entries.size(); ++i) _index.insert(_entries[i].first, static_cast<qsizetype>(i));
    }
  }
  // The value under `key`, or nullptr.
  const V* find(const K& key) const { return const_cast<OrderedMap*>(this)->find(key); }
  V* find(const K& key) {
    if (_index.isEmpty()) {
      for (Entry& e : _entries) {
        if (e.first == key) return &e.second;
      }
      return nullptr;
    }
    const auto it = _index.constFind(key);
    return it == _index.constEnd() ? nullptr : &_entries[static_cast<std::size_t>(*it)].second;
  }
  bool contains(const K& key) const { return find(key) != nullptr; }
  qsizetype size() const { return static_cast<qsizetype>(_entries.size()); }
  bool isEmpty() const { return _entries.empty(); }
  void clear() {
    _entries.clear();
    _index.clear();
  }
  void reserve(qsizetype n) {
    _entries.reserve(static_cast<std::size_t>(n));
    if (static_cast<std::size_t>(n) > kScanned) _index.reserve(n);
  }

  QList<K> keys() const {
    QList<K> out;
    out.reserve(size());
    for (const Entry& e : _entries) out.append(e.first);
    return out;
  }
  QList<V> values() const {
    QList<V> out;
    out.reserve(size());
    for (const Entry& e : _entries) out.append(e.second);
    return out;
  }
  const_iterator begin() const { return _entries.cbegin(); }
  const_iterator end() const { return _entries.cend(); }

 private:
  static constexpr std::size_t kScanned = 8;

  std::vector<Entry> _entries;
  QHash<K, qsizetype> _index;  // empty while the map has at most kScanned entries
};

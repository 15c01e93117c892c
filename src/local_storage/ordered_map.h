#pragma once

#include <QHash>
#include <QList>

#include <utility>
#include <vector>

// A hash map that iterates in insertion order. Putting a key again replaces its value and keeps
// its place.
template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  void insert(const K& key, V value) {
    const auto it = _index.constFind(key);
    if (it != _index.constEnd()) {
      _entries[static_cast<std::size_t>(*it)].second = std::move(value);
      return;
    }
    _index.insert(key, static_cast<qsizetype>(_entries.size()));
    _entries.emplace_back(key, std::move(value));
  }
  // The value under `key`, or nullptr.
  const V* find(const K& key) const {
    const auto it = _index.constFind(key);
    return it == _index.constEnd() ? nullptr : &_entries[static_cast<std::size_t>(*it)].second;
  }
  V* find(const K& key) {
    const auto it = _index.constFind(key);
    return it == _index.constEnd() ? nullptr : &_entries[static_cast<std::size_t>(*it)].second;
  }
  bool contains(const K& key) const { return _index.contains(key); }
  qsizetype size() const { return static_cast<qsizetype>(_entries.size()); }
  bool isEmpty() const { return _entries.empty(); }
  void clear() {
    _entries.clear();
    _index.clear();
  }
  void reserve(qsizetype n) {
    _entries.reserve(static_cast<std::size_t>(n));
    _index.reserve(n);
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
  std::vector<Entry> _entries;
  QHash<K, qsizetype> _index;
};

#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>

#include "utils/json.h"
#include "utils/json_view.h"

// A stored value under a preference key could not be read as a JSON object.
class PreferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The terminal's preferences: text, bool, integer and JSON-object-as-text values
// by key. The whole store is a JSON file (preferences.json) in the application data
// folder, or in $POS_DATA_DIR when that is set. It is loaded into memory when it is
// opened; reads are served from memory and each write replaces the file atomically.
//
// Before getInstance every read gives its default and every write returns false.
class SpUtil {
 public:
  // Opens the store once (concurrent callers wait and get the same instance).
  static SpUtil& getInstance();

  static QString getString(const QString& key, const QString& defValue = QString());
  static bool getBool(const QString& key, bool defValue = false);
  static qint64 getInt(const QString& key, qint64 defValue = 0);

  // The JSON object stored as text under the key; nullopt when nothing (or an empty
  // text) is stored or the store is not open. Throws PreferenceError when the stored
  // text is not a JSON object.
  static std::optional<Json> getObjectAwait(const QString& key);
  // The same object as a parsed document, for record readers (no tree is built).
  static std::optional<JsonDocument> getObjectDocument(const QString& key);

  // The reader's record of the stored object, or defValue when none is stored.
  // Failures of the reader reach the caller.
  template <class T, class Reader>
  static std::optional<T> getObj(const QString& key, Reader reader, std::optional<T> defValue = std::nullopt) {
    std::optional<Json> json = getObjectAwait(key);
    if (!json) return defValue;
    return std::optional<T>(reader(*json));
  }
  // A record's reader of views (`&Branch::fromJson`) reads the stored text's document.
  template <class T>
  static std::optional<T> getObj(const QString& key, T (*reader)(const JsonView&), std::optional<T> defValue = std::nullopt) {
    std::optional<JsonDocument> doc = getObjectDocument(key);
    if (!doc) return defValue;
    return std::optional<T>(reader(doc->root()));
  }

  // Writes change memory at once, then persist; true when the file holds the value (a value the
  // store already holds, and has saved, is not written again).
  [[nodiscard]] static bool putString(const QString& key, const QString& value);
  [[nodiscard]] static bool putBool(const QString& key, bool value);
  [[nodiscard]] static bool putInt(const QString& key, qint64 value);

  // The record's JSON text, or the empty text for an absent record (read back as absent).
  [[nodiscard]] static bool putObject(const QString& key, const std::optional<Json>& value);
  template <class T>
    requires requires(const T& t) { t.toJson(); }
  [[nodiscard]] static bool putObject(const QString& key, const std::optional<T>& value) {
    return putObject(key, value ? std::optional<Json>(value->toJson()) : std::nullopt);
  }
  template <class T>
    requires requires(const T& t) { t.toJson(); }
  [[nodiscard]] static bool putObject(const QString& key, const T& value) {
    return putObject(key, std::optional<Json>(value.toJson()));
  }

  // Where the store lives (POS_DATA_DIR or the application data folder).
  static QString storeFilePath();

  // Tests only: forgets the open instance so that the next getInstance opens the
  // file again; also zeroes openCount.
  static void resetForTesting();
  // Tests only: how many times the store file has been opened since the last reset.
  static int openCount();

 private:
  SpUtil() = default;
  void _open();
  static bool _write(const QString& key, Json value);
  bool _persist();
  static std::optional<Json> _lookup(const QString& key);

  static std::mutex _lock;
  static std::atomic<SpUtil*> _instance;
  static std::atomic<int> _openCount;
  // Moves on with every change of the values (and every store opened or dropped); a reader that
  // keeps a value it read keeps it only while this stays the same.
  static std::atomic<std::uint64_t> _generation;

  QString _path;
  Json _values = Json::object();
  mutable std::shared_mutex _valuesMutex;
  std::mutex _persistMutex;
  bool _unsaved = false;  // memory holds what the file may lack (under _persistMutex)
};

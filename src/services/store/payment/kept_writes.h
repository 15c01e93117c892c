#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include "utils/json.h"

// Writes to the store server or the cloud that moved money and must neither be lost nor made
// twice, kept by id in a small JSON file beside the preferences store until their answer is
// known. A write carries its id to the peer, and a retry after a lost answer sends the same id
// (or looks first), so nothing is written twice. The file is replaced whole on every change
// through a save file, is readable by its owner only, and a file that does not read as a JSON
// object is left as it is (every change fails) rather than overwritten: nothing kept is lost.
class KeptWrites {
 public:
  // The file `fileName` beside the preferences store.
  explicit KeptWrites(const QString& fileName);
  static KeptWrites atPath(QString path);
  const QString& path() const { return _path; }

  // The entries by id, in the order they were first kept; empty when nothing is kept or the
  // file does not read.
  QList<std::pair<QString, Json>> entries() const;
  std::optional<Json> get(const QString& id) const;
  bool contains(const QString& id) const { return get(id).has_value(); }
  // Keeps (or replaces) the entry under `id`. False when it could not be written.
  [[nodiscard]] bool put(const QString& id, const Json& entry);
  // Forgets the entry under `id`; true when it is gone (or was never there).
  bool remove(const QString& id);

 private:
  KeptWrites() = default;
  std::optional<Json> _read() const;
  bool _write(const Json& all) const;

  QString _path;
};

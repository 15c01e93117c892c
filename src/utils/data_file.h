#pragma once

#include <QByteArray>
#include <QString>

// Opening the program's own data files (preferences, journals, caches, queued print jobs)
// without trusting what lies at their path. A data file is read only when it is a regular
// file (also behind a symbolic link) below a size limit; it is opened without blocking, so a
// FIFO or a device in its place can never hold up start-up, and nothing that is not a regular
// file is ever opened. Anything else is moved aside next to it ("<name>.corrupt-<time>") with
// a log line, and the caller starts without it.
namespace DataFile {

enum class Status {
  missing,  // nothing at the path
  ok,       // a regular file below the limit (read: its bytes)
  refused,  // something else was there; `keptAs` names where it went (empty when it could not be moved)
};

struct Read {
  Status status = Status::missing;
  QByteArray bytes;
  QString problem;  // what was wrong, for the log
  QString keptAs;   // where a refused file went
  bool ok() const { return status == Status::ok; }
};

// Limits for the program's data files.
inline constexpr qint64 kPreferencesLimit = 32LL * 1024 * 1024;
inline constexpr qint64 kJournalLimit = 64LL * 1024 * 1024;
inline constexpr qint64 kCacheIndexLimit = 16LL * 1024 * 1024;
inline constexpr qint64 kSmallFileLimit = 1024LL * 1024;  // keys, pins
inline constexpr qint64 kKeptWritesLimit = 16LL * 1024 * 1024;  // refunds, reversals, card-order writes owed

// Why the path may not be opened as a data file; the empty text when it may (a regular
// file below the limit) or when nothing is there. Never opens anything.
QString problemWith(const QString& path, qint64 maxBytes);

// Moves the path aside as "<path>.corrupt-<UTC time>" and gives the new path; the empty
// text when it could not be moved.
QString moveAside(const QString& path);

// moveAside() for a file that holds money or card data: what was moved is made readable by
// this user only (a symbolic link itself is moved, never what it points to changed).
QString moveAsidePrivate(const QString& path);

// Leaves a sound data file (or nothing) in place and gives true; anything else is moved
// aside with a log line naming `what`, and the answer is false.
bool admit(const QString& path, qint64 maxBytes, const QString& what);

// Reads a whole data file as told above; a refused file is moved aside with a log line.
Read read(const QString& path, qint64 maxBytes, const QString& what);
// The same, but a refused file stays where it is (the caller moves it or not).
Read readInPlace(const QString& path, qint64 maxBytes);

}  // namespace DataFile

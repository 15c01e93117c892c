#pragma once

// The requests the terminal's store-server clients can send, read from their sources: every
// `HttpRequest::make` and `HttpRequest::makeJson` with its method and path, and every call of a
// local helper that passes its method or path on to one of them. A path is given as a pattern:
// its fixed text, with "*" for each part made at run time (an id, a status name).
#include <QList>
#include <QString>
#include <QStringList>

namespace client_calls {

struct Call {
  QString method;   // "GET", "POST" …
  QString pattern;  // "/api/order/lock/*"
  QString where;    // "src/services/…/order_api.cpp:33"
};

// Reads the files (paths relative to `root`, the checkout); `problems` gets each request whose
// method or path could not be read, with its place, so that nothing is passed over unseen.
QList<Call> discover(const QString& root, const QStringList& files, QStringList* problems);

// Every .cpp and .h under `folder` (relative to `root`), sorted.
QStringList sourcesUnder(const QString& root, const QString& folder);

// Whether a concrete path (no query) fits a pattern: "*" stands for one or more characters.
bool fits(const QString& pattern, const QString& path);

}  // namespace client_calls

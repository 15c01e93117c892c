#pragma once

#include <QtGlobal>

// The largest reply body an HTTP request takes: 64 MiB, many times the largest store payload.
// A larger one fails the request with HttpError (connection) saying so, before it is all read.
namespace ReplySizeLimit {

inline constexpr qint64 kDefaultMaxBytes = qint64(64) * 1024 * 1024;
qint64 maxBytes();
// Tests lower it; 0 puts the default back.
void setMaxBytes(qint64 bytes);

}  // namespace ReplySizeLimit

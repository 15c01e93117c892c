#pragma once

#include "utils/json_fwd.h"

// How deeply arrays and objects may nest in a document read from outside. Real payloads
// stay within a few dozen levels; the readers and writers walk a tree recursively, so a
// deeper document is refused before anything walks it.
inline constexpr int maxJsonDepth = 512;

// Every JSON text from outside (store server, event stream, files) is read through these or
// through JsonDocument (utils/json_view.h), which they use: the text is parsed by simdjson and
// the tree built from its document. Readers of records take the document's views instead and
// build no tree. Malformed text, and text nested deeper than maxJsonDepth, throws
// Json::parse_error.
Json parseJsonText(const char* begin, const char* end);
// The same, giving a discarded value (is_discarded()) instead of throwing.
Json parseJsonTextOrDiscarded(const char* begin, const char* end);

// True when the text nests arrays and objects deeper than `limit` (strings skipped).
bool jsonNestsDeeperThan(const char* begin, const char* end, int limit);

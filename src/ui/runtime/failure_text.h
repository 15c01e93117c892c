#pragma once

#include <QString>

#include <exception>

#include "services/http/failure_words.h"

// The one place where a failure becomes the words a guest or a cashier reads: the store's own
// words when it refused with a message for people, else one plain sentence per kind of failure
// in the current language ("The store server is not answering. Please try again."). The
// failure's detail (the transport's text, a parse error, an unknown route, an exception's
// what()) goes to the log here and never to a screen. Whoever asks for the words tells the
// failure: the HTTP layer's stand-in for it gives way, so the failure shows one message.
namespace FailureText {

// The words shown for `words` (the store's, or its kind's sentence).
QString shown(const FailureWords& words);
// A failure of a request to the store server, or of any other step.
QString of(const std::exception& error);
// A failure of a request to the card terminal.
QString ofTerminal(const std::exception& error);
// The sentence of a kind.
QString ofKind(FailureWords::Kind kind);

}  // namespace FailureText

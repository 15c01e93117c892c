#pragma once

#include <QString>

#include <exception>

#include "services/http/http_client.h"

// What a person is told when a request fails. Either the store's own words (a refusal whose
// message the store writes for its staff: "Table is closed", "Item is sold out"), or one plain
// sentence for the kind of failure, named by its translation key. Everything else a failure
// carries (the transport's words, a parse error, an unknown route, a status number, an
// exception's text) is detail for the log and never reaches a screen.
struct FailureWords {
  enum class Kind {
    storeRefused,          // the store answered 4xx; `storeWords` holds its message when it gave one for people
    storeNotAnswering,     // no answer from the store server (refused connection, drop, time-out)
    storeNotSet,           // the terminal has no usable store server address
    storeFailed,           // the store answered 5xx, or an answer that does not read
    terminalNotAnswering,  // no answer from the card terminal
    somethingWrong,        // anything else
  };

  Kind kind = Kind::somethingWrong;
  QString storeWords;  // the store's message for people; empty when there is none
  QString detail;      // for the log only

  // The translation key of the plain sentence of a kind.
  static QString keyOf(Kind kind);
  QString key() const { return keyOf(kind); }

  // A failure of a request to the store server (a RefusedError, an HttpError, an ApiBodyError,
  // or any other exception).
  static FailureWords of(const std::exception& error);
  // A failure of a request to the card terminal: no answer is `terminalNotAnswering`; whatever
  // else is `somethingWrong` (a terminal's own words are for the log).
  static FailureWords ofTerminal(const std::exception& error);
  // An answer the operation did not accept (any status outside 2xx).
  static FailureWords ofAnswer(const HttpResponse& response);

  // The store's words in a refusal when they are meant for people: a text (or a JSON
  // "message"/"error") of a 4xx answer that is short, one line, not markup or JSON, and names
  // no route ("No POST /x on this store server", "Cannot PUT /v2/details"); a leading
  // "Exception: " is left off.
  static QString peopleWordsOf(const HttpResponse& response);
};

/*
 * Sorts a failed request into a kind, a detail for the log and, for some refusals, words that can
 * be shown. Exceptions enter through one function for the store and another for the card terminal;
 * a store exception that carries an answer is judged by the same code as a bare answer. Words for
 * people come only from peopleWordsOf, which returns an empty text as soon as one of its tests
 * fails, so callers must be ready to use the plain sentence of the kind.
 */
#include "services/http/failure_words.h"

#include <QRegularExpression>

#include "services/http/api_service/refused_answer.h"

namespace {

// Words longer than this, or on more than one line, are a trace or a dump, not a sentence.
constexpr qsizetype kLongestWordsForPeople = 200;

QString _failedRequest(const HttpResponse& response) {
  return QStringLiteral("%1 %2").arg(QString::fromLatin1(response.method).toUpper(), response.path);
}

bool _wordsNameARoute(const QString& words, const HttpResponse& response) {
  // The empty check is needed because every text contains the empty string, which would reject all
  // words for a response without a path.
  if (!response.path.isEmpty() && words.contains(response.path)) return true;
  // "No POST /x …", "Cannot PUT /x", "GET /x not found": a method followed by a path.
  static const QRegularExpression route(QStringLiteral("\\b(GET|POST|PUT|PATCH|DELETE|HEAD|OPTIONS)\\s+/"),
                                        QRegularExpression::CaseInsensitiveOption);
  // "Cannot put /v2/details" matches in any letter case, while "Cannot get the total" does not, as
  // no slash follows the method word.
  return route.match(words).hasMatch();
}

FailureWords _failureWords(FailureWords::Kind kind, QString detail, QString storeWords = {}) {
  FailureWords out;
  out.kind = kind;
  out.detail = std::move(detail);
  out.storeWords = std::move(storeWords);
  return out;
}

}  // namespace

QString FailureWords::keyOf(Kind kind) {
  // There is no default case, so a compiler that checks switches over enums can point out a kind
  // added without a key.
  switch (kind) {
    case Kind::storeRefused: return QStringLiteral("failure.storeRefused");
    case Kind::storeNotAnswering: return QStringLiteral("failure.storeNotAnswering");
    case Kind::storeNotSet: return QStringLiteral("failure.storeNotSet");
    case Kind::storeFailed: return QStringLiteral("failure.storeFailed");
    case Kind::terminalNotAnswering: return QStringLiteral("failure.terminalNotAnswering");
    case Kind::somethingWrong: break;
  }
  return QStringLiteral("failure.somethingWrong");
}

QString FailureWords::peopleWordsOf(const HttpResponse& response) {
  if (!RefusedAnswer::isRefusal(response)) return {};
  std::optional<QString> words = RefusedAnswer::serverText(response);
  // The store prefixes some refusals with the name of what it raised: the words follow it.
  if (words && words->startsWith(QLatin1String("Exception: "))) words = words->mid(11).trimmed();
  // "Exception: Table is closed" has become "Table is closed" by now, the prefix being 11
  // characters long. The emptiness test must also come before front() below.
  if (!words || words->isEmpty()) return {};
  // A text of exactly 200 characters still passes; one of 201 does not.
  if (words->size() > kLongestWordsForPeople || words->contains(u'\n') || words->contains(u'\r')) return {};
  const QChar first = words->front();
  // These openings mark JSON or markup that arrived as plain text, which serverText hands on
  // unchanged.
  if (first == u'{' || first == u'[' || first == u'<') return {};
  if (_wordsNameARoute(*words, response)) return {};
  return *words;
}

FailureWords FailureWords::ofAnswer(const HttpResponse& response) {
  std::optional<QString> text = RefusedAnswer::serverText(response);
  // JSON without a message is kept for the log as it came (cut short); an HTML page is not.
  if (!text && !response.bodyText() && !response.contentType.toLower().startsWith("text/html"))
    text = QString::fromUtf8(response.body.left(300));
  // A closed table could give "POST /v2/order answered 409: Table is closed"; without any text the
  // line ends after the status.
  const QString detail = QStringLiteral("%1 answered %2%3")
                             .arg(_failedRequest(response))
                             .arg(response.status)
                             .arg(text ? QStringLiteral(": ") + *text : QString());
  // The detail keeps the server's text even when peopleWordsOf rejects it, so a refusal naming a
  // route has empty storeWords but can still be traced in the log.
  if (RefusedAnswer::isRefusal(response)) return _failureWords(Kind::storeRefused, detail, peopleWordsOf(response));
  // Every status outside 4xx ends here, and its text goes into the detail only.
  return _failureWords(Kind::storeFailed, detail);
}

FailureWords FailureWords::of(const std::exception& error) {
  // RefusedError derives from HttpError and has the kind status, so it takes this branch and
  // reaches ofAnswer with the answer it carries.
  if (const auto* http = dynamic_cast<const HttpError*>(&error)) {
    switch (http->kind()) {
      case HttpError::Kind::badAddress: return _failureWords(Kind::storeNotSet, http->message());
      case HttpError::Kind::connection:
      case HttpError::Kind::timeout: return _failureWords(Kind::storeNotAnswering, http->message());
      case HttpError::Kind::status:
        // An error of this kind may come without its answer; then only its message is left to log.
        if (const HttpResponse* answer = http->response()) {
          FailureWords out = ofAnswer(*answer);
          out.detail += QStringLiteral(" (%1)").arg(http->message());
          return out;
        }
        return _failureWords(Kind::storeFailed, http->message());
    }
  }
  if (const auto* body = dynamic_cast<const ApiBodyError*>(&error)) return _failureWords(Kind::storeFailed, body->message());
  return _failureWords(Kind::somethingWrong, QString::fromUtf8(error.what()));
}

FailureWords FailureWords::ofTerminal(const std::exception& error) {
  if (const auto* http = dynamic_cast<const HttpError*>(&error)) {
    // A bad address counts as not answering too, as does a time-out. Only an error of kind status
    // falls through to somethingWrong, since the terminal did reply.
    if (http->kind() != HttpError::Kind::status) return _failureWords(Kind::terminalNotAnswering, http->message());
  }
  return _failureWords(Kind::somethingWrong, QString::fromUtf8(error.what()));
}

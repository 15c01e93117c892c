/*
 * Hands log lines to the log client of a fresh ApiService as detached tasks, and masks card
 * numbers in text. LogApi calls back into redact for each line it posts, so a caller of info or
 * error need not mask first.
 */
#include "services/http/log/log_service.h"

#include <QRegularExpression>

#include "services/http/api_service/api_service.h"
#include "utils/async/spawn.h"
#include "utils/error_log.h"

void LogService::info(const QString& text) { spawn(ApiService().log().info(text), nullptr); }

void LogService::error(const QString& text) { spawn(ApiService().log().error(text), nullptr); }

QCoro::Task<bool> LogService::upload() { return ApiService().log().upload(); }

void LogService::installAsErrorLog() {
  ErrorLog::install([](const QString& message) { error(message); });
  ErrorLog::installInfo([](const QString& message) { info(message); });
}

namespace {
bool _passesLuhn(const QString& digits) {
  int sum = 0;
  bool twice = false;
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    int d = digits[i].digitValue();
    // A doubled digit above 9 counts as the sum of its digits: 7 gives 14, and 14 - 9 = 5.
    if (twice) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
    twice = !twice;
  }
  return sum % 10 == 0;
}
}  // namespace

QString LogService::redact(const QString& text) {
  // The look-arounds keep a match from starting or ending inside a longer run, so 20 unbroken
  // digits match nothing.
  static const QRegularExpression card(QStringLiteral("(?<![0-9])[0-9](?:[ -]?[0-9]){12,18}(?![0-9])"));
  QString out;
  qsizetype from = 0;
  for (auto it = card.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString digits = m.captured();
    digits.remove(u' ').remove(u'-');
    // A run that fails the check leaves `from` where it was, so it is copied unchanged with the
    // next piece.
    if (!_passesLuhn(digits)) continue;
    out += text.mid(from, m.capturedStart() - from);
    // The separators are dropped as well: sixteen digits in four dashed groups, 19 characters,
    // become twelve stars and four digits.
    out += QString(digits.size() - 4, u'*') + digits.right(4);
    from = m.capturedEnd();
  }
  out += text.mid(from);
  return out;
}

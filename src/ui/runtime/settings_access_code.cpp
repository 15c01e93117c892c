/*
 * Checks typed codes and keeps one count of wrong attempts, with its lock, for the whole process.
 * check() and checkStaff() differ only in the test they hand to _counted(), which looks at the
 * lock, then at a lapsed lock, then at a missing entry, and only then runs the test. Count and
 * lock live in memory alone, so a restart clears them, while the code itself is kept through
 * SpUtil.
 */
#include "ui/runtime/settings_access_code.h"

#include <QByteArray>

#include <algorithm>

#include "ui/runtime/translations.h"
#include "utils/async/clock.h"
#include "utils/sp_utils.h"

namespace {

struct Attempts {
  int wrong = 0;
  // UTC microseconds; 0 means that no lock is set, which lets _counted() tell a lapsed lock from
  // none.
  qint64 lockedUntilMicros = 0;
};

Attempts& _attempts() {
  static Attempts attempts;
  return attempts;
}

qint64 _nowMicros() { return Clock::instance().nowMicrosUtc(); }

}  // namespace

bool SettingsAccessCode::isValidCode(const QString& code) {
  if (code.size() != 4) return false;
  // ASCII digits only, where QChar::isDigit() would also take the digits of other scripts.
  for (const QChar c : code)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QString SettingsAccessCode::code() {
  const QString stored = SpUtil::getString(kSettingKey);
  return isValidCode(stored) ? stored : kDefaultCode;
}

bool SettingsAccessCode::setCode(const QString& code) {
  if (!isValidCode(code)) return false;
  return SpUtil::putString(kSettingKey, code);
}

bool SettingsAccessCode::constantTimeEquals(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8(), y = b.toUtf8();
  // Every byte of the longer text is looked at, whatever the texts hold.
  const qsizetype n = std::max(x.size(), y.size());
  // The lengths are part of the comparison because the shorter text is padded with zeros below:
  // without them, "12" and "12" plus a NUL character would be equal.
  unsigned diff = unsigned(x.size() ^ y.size());
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned cx = i < x.size() ? static_cast<unsigned char>(x.at(i)) : 0u;
    const unsigned cy = i < y.size() ? static_cast<unsigned char>(y.at(i)) : 0u;
    diff |= cx ^ cy;
  }
  return diff == 0;
}

bool SettingsAccessCode::isLocked() { return lockRemainingMs() > 0; }

qint64 SettingsAccessCode::lockRemainingMs() {
  Attempts& a = _attempts();
  const qint64 left = a.lockedUntilMicros - _nowMicros();
  if (left <= 0) return 0;
  // Rounded up, so 1 microsecond left still gives 1 ms and isLocked() holds until the lock has
  // fully run out.
  return (left + 999) / 1000;
}

namespace {

SettingsAccessCode::Answer _counted(const std::optional<QString>& entered, const std::function<bool(const QString&)>& accepts) {
  Attempts& a = _attempts();
  if (SettingsAccessCode::isLocked()) return SettingsAccessCode::Answer::locked;
  // Without this the count would still stand at 5, and the next single wrong code would lock
  // again.
  if (a.lockedUntilMicros != 0) {  // a lock that has run out starts a fresh count
    a.lockedUntilMicros = 0;
    a.wrong = 0;
  }
  if (!entered) return SettingsAccessCode::Answer::refused;
  if (accepts(*entered)) {
    a.wrong = 0;
    return SettingsAccessCode::Answer::accepted;
  }
  // The fifth wrong code sets the lock but is itself answered with refused; locked is first
  // answered on the next call.
  if (++a.wrong >= SettingsAccessCode::kMaxWrongAttempts)
    a.lockedUntilMicros = _nowMicros() + SettingsAccessCode::kLockMs * 1000;
  return SettingsAccessCode::Answer::refused;
}

}  // namespace

SettingsAccessCode::Answer SettingsAccessCode::check(const std::optional<QString>& entered,
                                                     const std::function<bool(const QString&)>& alsoAccepts) {
  return _counted(entered, [&alsoAccepts](const QString& text) {
    return constantTimeEquals(text, code()) || (alsoAccepts && alsoAccepts(text));
  });
}

SettingsAccessCode::Answer SettingsAccessCode::checkStaff(const std::optional<QString>& entered,
                                                          const std::function<bool(const QString&)>& accepts) {
  return _counted(entered, [&accepts](const QString& text) { return accepts && accepts(text); });
}

QString SettingsAccessCode::refusedText(Answer answer) {
  return answer == Answer::locked ? kLockedOutText : i18n(QStringLiteral("wrongPasscode"));
}

void SettingsAccessCode::resetForTesting() { _attempts() = {}; }

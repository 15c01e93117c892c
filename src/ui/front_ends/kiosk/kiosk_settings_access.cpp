#include "ui/front_ends/kiosk/kiosk_settings_access.h"

#include <QByteArray>

#include <algorithm>

#include "utils/async/clock.h"
#include "utils/sp_utils.h"

namespace kiosk {

namespace {

struct Attempts {
  int wrong = 0;
  qint64 lockedUntilMicros = 0;
};

Attempts& _attempts() {
  static Attempts attempts;
  return attempts;
}

qint64 _nowMicros() { return Clock::instance().nowMicrosUtc(); }

}  // namespace

bool KioskSettingsAccess::isValidCode(const QString& code) {
  if (code.size() != 4) return false;
  for (const QChar c : code)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QString KioskSettingsAccess::code() {
  const QString stored = SpUtil::getString(kSettingKey);
  return isValidCode(stored) ? stored : kDefaultCode;
}

bool KioskSettingsAccess::setCode(const QString& code) {
  if (!isValidCode(code)) return false;
  return SpUtil::putString(kSettingKey, code);
}

bool KioskSettingsAccess::constantTimeEquals(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8(), y = b.toUtf8();
  // Every byte of the longer text is looked at, whatever the texts hold.
  const qsizetype n = std::max(x.size(), y.size());
  unsigned diff = unsigned(x.size() ^ y.size());
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned cx = i < x.size() ? static_cast<unsigned char>(x.at(i)) : 0u;
    const unsigned cy = i < y.size() ? static_cast<unsigned char>(y.at(i)) : 0u;
    diff |= cx ^ cy;
  }
  return diff == 0;
}

bool KioskSettingsAccess::isLocked() { return lockRemainingMs() > 0; }

qint64 KioskSettingsAccess::lockRemainingMs() {
  Attempts& a = _attempts();
  const qint64 left = a.lockedUntilMicros - _nowMicros();
  if (left <= 0) return 0;
  return (left + 999) / 1000;
}

KioskSettingsAccess::Answer KioskSettingsAccess::check(const std::optional<QString>& entered) {
  Attempts& a = _attempts();
  if (isLocked()) return Answer::locked;
  if (a.lockedUntilMicros != 0) {  // a lock that has run out starts a fresh count
    a.lockedUntilMicros = 0;
    a.wrong = 0;
  }
  if (!entered) return Answer::refused;
  if (constantTimeEquals(*entered, code())) {
    a.wrong = 0;
    return Answer::accepted;
  }
  if (++a.wrong >= kMaxWrongAttempts) a.lockedUntilMicros = _nowMicros() + kLockMs * 1000;
  return Answer::refused;
}

void KioskSettingsAccess::resetForTesting() { _attempts() = {}; }

}  // namespace kiosk

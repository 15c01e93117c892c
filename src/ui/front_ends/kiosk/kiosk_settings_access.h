#pragma once

#include <QString>

#include <optional>

namespace kiosk {

// The staff code that opens the kiosk's settings from its attract page. The code is a setting of
// the kiosk (four digits, "7352" until one is stored). Codes are compared in constant time; five
// wrong codes in a row lock the entry for a minute, during which no code is compared at all. No
// code, right or wrong, is ever written to a log.
class KioskSettingsAccess {
 public:
  static inline const QString kSettingKey = QStringLiteral("kioskSettingsAccessCode");
  static inline const QString kDefaultCode = QStringLiteral("7352");
  static constexpr int kMaxWrongAttempts = 5;
  static constexpr qint64 kLockMs = 60 * 1000;

  enum class Answer { accepted, refused, locked };

  // The stored code, or the default when none (or no valid one) is stored.
  static QString code();
  // Stores a new code; false (nothing stored) unless it is four digits.
  [[nodiscard]] static bool setCode(const QString& code);
  static bool isValidCode(const QString& code);

  // Checks a typed code (none: the pad was closed without one, which counts as no attempt).
  static Answer check(const std::optional<QString>& entered);
  static bool isLocked();
  // Milliseconds until the lock ends (0 when not locked).
  static qint64 lockRemainingMs();
  // Equal texts, in time that does not depend on where they differ.
  static bool constantTimeEquals(const QString& a, const QString& b);

  // Tests: forgets the wrong attempts and the lock.
  static void resetForTesting();
};

}  // namespace kiosk

#pragma once

#include <QString>

#include <functional>
#include <optional>

// The staff code that opens a guest terminal's settings (the kiosk's attract page, the tablet's
// home page): one setting of the installation (four digits, "7352" until one is stored), the same
// code on every guest front end. Codes are compared in constant time; five refused codes in a row
// lock the entry for a minute, during which no code is compared at all. No code, right or wrong,
// is ever written to a log.
class SettingsAccessCode {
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
  // `alsoAccepts`, when given, is asked about a text that is not the code (a staff member's own
  // passcode with the right to the settings, say): its yes accepts the text too. A text that
  // neither accepts counts as a wrong attempt.
  static Answer check(const std::optional<QString>& entered,
                      const std::function<bool(const QString&)>& alsoAccepts = {});
  // Checks a staff code typed at a guest terminal (a send, a change of table or party size, a
  // staff mode): only `accepts` can accept it, and a refusal counts with the settings code's
  // wrong attempts, under the same lock. None (the pad closed) counts as no attempt.
  static Answer checkStaff(const std::optional<QString>& entered, const std::function<bool(const QString&)>& accepts);
  // What the guest terminal says after a refusal: the lock, or "Wrong passcode" (never whose
  // code it was).
  static QString refusedText(Answer answer);
  static inline const QString kLockedOutText = QStringLiteral("Too many wrong codes. Please try again in a minute.");
  static bool isLocked();
  // Milliseconds until the lock ends (0 when not locked).
  static qint64 lockRemainingMs();
  // Equal texts, in time that does not depend on where they differ.
  static bool constantTimeEquals(const QString& a, const QString& b);

  // Tests: forgets the wrong attempts and the lock.
  static void resetForTesting();
};

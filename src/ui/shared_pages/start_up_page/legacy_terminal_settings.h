#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

#include "models/pos_terminal_setting.h"

class Navigator;
class PosTerminalSettings;

// The settings file "terminal" of the older terminal program that a landscape terminal may
// replace, and its import into this terminal's settings record.
class LegacyTerminalSettings {
 public:
  // The legacy program's package folder name, the default part of the folder setting.
  static inline const QString kDefaultPackageFolder = QStringLiteral("BrelmPOS.Terminal_4v7c2m9k1x8qa");

  // The folder that holds the file: the setting POS_LEGACY_TERMINAL_DIR when set, else
  // %USERPROFILE%\AppData\Local\Packages\<package folder>\LocalState, the package folder being
  // the setting POS_LEGACY_TERMINAL_PACKAGE or kDefaultPackageFolder. Empty when neither the
  // setting nor USERPROFILE is there.
  static QString folder();
  // The folder followed by "\terminal" (or "/terminal" for a folder given with slashes).
  static QString filePath();
  // The largest file read; the real file is a few kilobytes.
  static constexpr qint64 kMaxFileBytes = 64 * 1024;
  // The largest "NotificationPlayCount" taken (the count imported is one more).
  static constexpr qint64 kMaxLegacyPlayCount = 9999;

  // The file's whole text; nothing when it is missing, not a regular file (a pipe, a device),
  // larger than kMaxFileBytes, unreadable or not UTF-8.
  static std::optional<QString> readText();

  // The record with the file's values in its sections (see the mapping in the source), or the
  // reason it does not import: not JSON, not an object, a required number missing, a value of
  // the wrong kind. A leading byte-order mark is passed over.
  struct Result {
    std::optional<PosTerminalSetting> setting;
    QString error;
  };
  static Result map(const QString& text, const PosTerminalSetting& current);

  // Checks the whole file first, then replaces the sections of the settings state in the order
  // general, home, menu, notification, order, other, device, payment and stores the record. A
  // file that does not import changes nothing; false then (the reason is logged).
  static bool import(const QString& text, PosTerminalSettings& settings);

  // The offer: when the file holds text, the "Setting Import" question on `navigator` that
  // must be answered; "Yes" imports, and a failed import keeps the question open until "No".
  // Finishes when the question is closed, or at once when there is nothing to offer.
  static QCoro::Task<> offer(Navigator* navigator);
};

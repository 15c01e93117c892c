#pragma once

#include <QList>
#include <QString>
#include <optional>

// The reject dialog's answer. Only a confirmed answer rejects the online order.
struct RejectOrderEventArgs {
  static inline const QString kItemAvailability = QStringLiteral("ITEM_AVAILABILITY");
  static inline const QString kCapacity = QStringLiteral("CAPACITY");
  static inline const QString kSpecialInstructions = QStringLiteral("SPECIAL_INSTRUCTIONS");
  static inline const QString kStoreClosed = QStringLiteral("STORE_CLOSED");
  static inline const QString kOther = QStringLiteral("OTHER");

  bool confirmed = false;
  std::optional<QString> reason;       // one of the codes above; nullopt when cancelled
  std::optional<QString> explanation;  // "" when nothing was typed; nullopt when cancelled

  // The reason codes in the dialog's order; the first is chosen at first.
  static QList<QString> reasons() {
    return {kItemAvailability, kCapacity, kSpecialInstructions, kStoreClosed, kOther};
  }
  static RejectOrderEventArgs cancelled() { return {}; }
};

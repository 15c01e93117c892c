#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

#include "models/setting/tips_setting.h"
#include "utils/async/state_holder.h"

// One tip choice offered to a guest or cashier.
struct TipSelection {
  std::optional<double> percentage;  // none for a fixed amount
  double tip = 0.0;                  // dollars, rounded to cents
  qint64 index = 0;                  // position in the list, from 0
  bool isDefault = false;

  // The default mark takes no part.
  bool operator==(const TipSelection& other) const {
    return percentage == other.percentage && tip == other.tip && index == other.index;
  }
  QString toString() const;
};

// The suggestions cannot be worked out: no store data or tips setting, or no order to
// suggest for.
struct TipSelectError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The tip choices for an amount (provider "tipSelectProvider", released when no screen
// watches it and built anew on its next use). From the store's tips threshold up the choices
// are percentages of the amount, below it fixed amounts; an order type that the store gives
// suggestions of its own gets those instead of the general ones.
//
// The state is the list for the current order, made when the holder is made: the order on
// screen (takingOrderProvider), or else the order service's (orderServiceProvider), with its
// type and tip base amount. Making it without either order throws TipSelectError.
class TipSelect : public ValueHolder<QList<TipSelection>> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("tipSelectProvider");
  static void defineProvider();
  static std::shared_ptr<TipSelect> read();

  explicit TipSelect(QList<TipSelection> selections, QObject* parent = nullptr)
      : ValueHolder(std::move(selections), parent) {}

  // The list for the current order (see above).
  static QList<TipSelection> forCurrentOrder();

  // The order type's own suggestion when the store has one for it, else the general choices.
  // An amount that is not a number counts as below the threshold.
  static QList<TipSelection> getTipsSuggestion(const std::optional<QString>& orderType, double amount);
  // The choices of the store's first suggestion that names the order type; none when it has
  // none. Its percentages that are missing or not above 0 are left out, and so are its
  // missing amounts; the list may be empty, which is still an answer.
  static std::optional<QList<TipSelection>> getTipsSuggestionByOrderType(const std::optional<QString>& orderType,
                                                                         double amount);

  // The same over a given tips setting.
  static QList<TipSelection> suggest(const TipsSetting& setting, const std::optional<QString>& orderType,
                                     double amount);
  static std::optional<QList<TipSelection>> suggestByOrderType(const TipsSetting& setting,
                                                               const std::optional<QString>& orderType, double amount);
};

#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

#include "models/customer/house_account.h"
#include "utils/async/state_holder.h"

// A customer's house account on the Ostrel cloud (provider "houseAccountServiceProvider";
// keeps nothing). A fresh client without the store server's headers; only 2xx are answers.
class HouseAccountService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("houseAccountServiceProvider");
  static inline const QString kHouseAccountPos = QStringLiteral("/api/v1/house-account/pos");
  static void defineProvider();
  static std::shared_ptr<HouseAccountService> read();

  // The account found by `searchTerm` (a customer id); none when "data" is absent and on
  // every failure.
  QCoro::Task<std::optional<HouseAccountInfo>> getHouseAccountById(QString searchTerm) const;
};

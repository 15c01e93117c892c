#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/custom_response.h"
#include "models/customer/reward_customer_info.h"
#include "models/customer/reward_level.h"
#include "utils/async/state_holder.h"

// Loyalty enrolment, a member's balance and the company's reward levels on the Ostrel cloud
// (provider "rewardCustomerServiceProvider"; keeps nothing). Each call has a fresh client
// without the store server's headers that takes only 200 to 299 as answers.
class RewardCustomerService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("rewardCustomerServiceProvider");
  static inline const QString kRewardCustomer = QStringLiteral("/api/v1/reward-customer");
  static inline const QString kRewardLevels = QStringLiteral("/api/v1/reward-lv");
  static inline const QString kSomethingWrong = QStringLiteral("Something wrong, please try later");
  static void defineProvider();
  static std::shared_ptr<RewardCustomerService> read();

  // Code 200 when the cloud answered 204; code 500 with its message for another 2xx, and with
  // kSomethingWrong when the request failed (any other status included).
  QCoro::Task<CustomResponse> createRewardCustomer(QString customerId) const;
  // The member's account; none when "data" is absent and on every failure.
  QCoro::Task<std::optional<RewardCustomerInfo>> getRewardCustomerById(QString customerId) const;
  // The levels, lowest minPoints first; empty (and a crash-report line) on failure.
  QCoro::Task<QList<RewardLevel>> getRewardLevels() const;
};

#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_order_completion.h"

#include "services/cloud_service/cloud_service.h"
#include "services/store/payment/card_order_service.h"
#include "utils/log_categories.h"

namespace landscape {

CardOrderCompletion::CardOrderCompletion(const CardOrder& cardOrder, qint64 staffId) {
  const QString customer = cardOrder.customerID.value_or(QString());
  const QString order = cardOrder.id.value_or(QString());
  for (const CardOrderDetail::Ptr& line : cardOrder.detailsList) {
    if (!line) continue;
    if (cardOrder.cardOrderType == CardOrderService::kGiftCard) {
      GiftCardTransaction card{.companyId = {},
                               .branchId = {},
                               .cardNumber = line->cardNumber,
                               .tranType = 0,
                               .amt = line->totalAmount,
                               .balance = line->totalAmount,
                               .issueBy = staffId,
                               .isActivated = false,
                               .tranDate = std::nullopt,
                               .issuedDate = std::nullopt,
                               .lastRefill = std::nullopt};
      if (line->isNewCard) {
        card.addNewCard();
        _newCards.append(card);
      } else {
        card.topUpCard();
        _topUps.append(card);
      }
    } else if (cardOrder.cardOrderType == CardOrderService::kMembership) {
      auto reward = std::make_shared<RewardTransaction>();
      reward->customerID = customer;
      reward->prepaidAmt = line->subtotalAmount;
      reward->orderID = order;
      reward->setAsProcessFill();
      _rewards.append(reward);
    } else if (cardOrder.cardOrderType == CardOrderService::kHouseAccount) {
      auto payOff = std::make_shared<HouseAccountTransaction>();
      payOff->customerID = customer;
      payOff->orderID = order;
      payOff->creditAdjustment = line->subtotalAmount;
      payOff->payOffTransaction();
      _houseAccounts.append(payOff);
    }
  }
}

QString CardOrderCompletion::stepText() const {
  switch (_step) {
    case Step::newCards: return QStringLiteral("the new gift cards");
    case Step::topUps: return QStringLiteral("the gift card reloads");
    case Step::rewards: return QStringLiteral("the membership credit");
    case Step::houseAccounts: return QStringLiteral("the house account payments");
    case Step::done: return {};
  }
  return {};
}

QCoro::Task<bool> CardOrderCompletion::writeRemaining() {
  while (_step != Step::done) {
    bool written = false;
    try {
      const CloudService cloud;
      switch (_step) {
        case Step::newCards: written = co_await cloud.createGiftCard(_newCards); break;
        case Step::topUps: written = co_await cloud.adjustGiftCard(_topUps); break;
        case Step::rewards: written = co_await cloud.newLoyaltyMemberHistory(_rewards); break;
        case Step::houseAccounts: written = co_await cloud.newHouseAccountHistory(_houseAccounts); break;
        case Step::done: break;
      }
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card order: the customer cloud did not take" << stepText() << ":" << e.what();
      written = false;
    }
    if (!written) co_return false;
    _step = Step(int(_step) + 1);
  }
  co_return true;
}

}  // namespace landscape

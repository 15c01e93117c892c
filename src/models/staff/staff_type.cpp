/*
 * Answers whether a staff type grants a right. Most rights read one boolean member, found through
 * a table of member pointers that is filled at compile time and indexed by the right's position.
 * Four rights have no such member and are decided by rules in a switch, which runs before the
 * table is consulted. A right with neither a rule nor a table entry is refused.
 */
#include "models/staff/staff_type.h"

#include <array>

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PaymentPermissions, POS_FIELD(staffTypeId), POS_FIELD(paymentTypeId))

POS_RECORD_FIELDS(StaffType,
  POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(name), POS_FIELD(employeeDiscount),
  POS_FIELD(colorCode), POS_FIELD(description), POS_FIELD(isDeleted), POS_FIELD(timeInterval),
  POS_FIELD(takeOrder), POS_FIELD(openDrawer), POS_FIELD(giftCardSell),
  POS_FIELD(certificateSell), POS_FIELD(payout), POS_FIELD(voidOrders), POS_FIELD(tipAdjust),
  POS_FIELD(tipAdjustBatchClose), POS_FIELD(customerInfo), POS_FIELD(accessSummary),
  POS_FIELD(discountEmployee), POS_FIELD(rewardReload), POS_FIELD(rewardRedeem),
  POS_FIELD(priceOverride), POS_FIELD(priceOverrideMarkup), POS_FIELD(reopenOrders),
  POS_FIELD(closeOut), POS_FIELD(closeOutHistory), POS_FIELD(discountAll),
  POS_FIELD(tipAdjustRefund), POS_FIELD(terminalSetting), POS_FIELD(viewTransactions),
  POS_FIELD(viewAllTransactions), POS_FIELD(voidTransactions), POS_FIELD(floorPlanEdit),
  POS_FIELD(changeServer), POS_FIELD(taxExempt), POS_FIELD(houseComp), POS_FIELD(approveOT),
  POS_FIELD(surcharge), POS_FIELD(modifyPayout), POS_FIELD(acceptCash), POS_FIELD(removeLocks),
  POS_FIELD(isForSelfOrderUser), POS_FIELD(creditCardOnly), POS_FIELD(voidSide),
  POS_FIELD(deleteItem), POS_FIELD(splitOrder), POS_FIELD(changeGuestNumber),
  POS_FIELD(accessOrdersPage), POS_FIELD(switchTable), POS_FIELD(comp), POS_FIELD(combineOrder),
  POS_FIELD(accessPaymentPage), POS_FIELD(allowDoPayment), POS_FIELD(transferItem),
  POS_FIELD(shareTable), POS_FIELD(reprint), POS_FIELD(priceReduction), POS_FIELD(qtyReduction),
  POS_FIELD(createHouseAccount), POS_FIELD(editHouseAccountCreditLimit),
  POS_FIELD(editHouseAccountBillingDate), POS_FIELD(editHouseAccountNumber),
  POS_FIELD(enableExistingHouseAccount), POS_FIELD(disableHouseAccount),
  POS_FIELD(changeItemInfo), POS_FIELD(printUnsentReceipt), POS_FIELD(barTab),
  POS_FIELD(paymentPermissions), POS_FIELD(closeOutAccessOption))

namespace {

using Flag = bool StaffType::*;
using P = StaffPermission;

// The flag each right reads, by position; null where a rule decides instead.
constexpr std::array<Flag, kStaffPermissionCount> kFlags = [] {
  // The braces set each slot to null, which is how a right without an entry is recognised later.
  std::array<Flag, kStaffPermissionCount> f{};
  // Places each flag by the value of its right, so the order of the calls below does not matter. A
  // second call for the same right would replace the first.
  auto set = [&f](P p, Flag flag) { f[static_cast<std::size_t>(p)] = flag; };
  set(P::takeOrder, &StaffType::takeOrder);
  set(P::openDrawer, &StaffType::openDrawer);
  set(P::giftCardSell, &StaffType::giftCardSell);
  set(P::certificateSell, &StaffType::certificateSell);
  set(P::payout, &StaffType::payout);
  set(P::voidOrders, &StaffType::voidOrders);
  set(P::tipAdjust, &StaffType::tipAdjust);
  set(P::tipAdjustBatchClose, &StaffType::tipAdjustBatchClose);
  set(P::customerInfo, &StaffType::customerInfo);
  set(P::accessSummary, &StaffType::accessSummary);
  set(P::discountEmployee, &StaffType::discountEmployee);
  set(P::rewardReload, &StaffType::rewardReload);
  set(P::rewardRedeem, &StaffType::rewardRedeem);
  set(P::priceOverride, &StaffType::priceOverride);
  set(P::priceOverrideMarkup, &StaffType::priceOverrideMarkup);
  set(P::reopenOrders, &StaffType::reopenOrders);
  set(P::closeOutAccess, &StaffType::closeOut);
  set(P::closeOutHistory, &StaffType::closeOutHistory);
  set(P::discountAll, &StaffType::discountAll);
  set(P::tipAdjustRefund, &StaffType::tipAdjustRefund);
  set(P::terminalSetting, &StaffType::terminalSetting);
  set(P::viewTransactions, &StaffType::viewTransactions);
  set(P::viewAllTransactions, &StaffType::viewAllTransactions);
  set(P::voidTransactions, &StaffType::voidTransactions);
  set(P::floorPlanEdit, &StaffType::floorPlanEdit);
  set(P::changeServer, &StaffType::changeServer);
  set(P::taxExempt, &StaffType::taxExempt);
  set(P::houseComp, &StaffType::houseComp);
  set(P::approveOT, &StaffType::approveOT);
  set(P::surcharge, &StaffType::surcharge);
  set(P::modifyPayout, &StaffType::modifyPayout);
  set(P::acceptCash, &StaffType::acceptCash);
  set(P::removeLocks, &StaffType::removeLocks);
  set(P::isForSelfOrderUser, &StaffType::isForSelfOrderUser);
  set(P::creditCardOnly, &StaffType::creditCardOnly);
  set(P::voidSide, &StaffType::voidSide);
  set(P::deleteItem, &StaffType::deleteItem);
  set(P::splitOrder, &StaffType::splitOrder);
  set(P::changeGuestNumber, &StaffType::changeGuestNumber);
  set(P::switchTable, &StaffType::switchTable);
  set(P::comp, &StaffType::comp);
  set(P::combineOrder, &StaffType::combineOrder);
  set(P::accessPaymentPage, &StaffType::accessPaymentPage);
  set(P::allowDoPayment, &StaffType::allowDoPayment);
  set(P::transferItem, &StaffType::transferItem);
  set(P::shareTable, &StaffType::shareTable);
  set(P::reprint, &StaffType::reprint);
  set(P::priceReduction, &StaffType::priceReduction);
  set(P::qtyReduction, &StaffType::qtyReduction);
  set(P::createHouseAccount, &StaffType::createHouseAccount);
  set(P::editHouseAccountCreditLimit, &StaffType::editHouseAccountCreditLimit);
  set(P::editHouseAccountBillingDate, &StaffType::editHouseAccountBillingDate);
  set(P::editHouseAccountNumber, &StaffType::editHouseAccountNumber);
  set(P::enableExistingHouseAccount, &StaffType::enableExistingHouseAccount);
  set(P::disableHouseAccount, &StaffType::disableHouseAccount);
  set(P::employeeDiscount, &StaffType::discountEmployee);
  set(P::changeItemInfo, &StaffType::changeItemInfo);
  set(P::printUnsentReceipt, &StaffType::printUnsentReceipt);
  set(P::barTab, &StaffType::barTab);
  // Of the 63 slots 59 are filled; 39, 40, 58 and 62 stay null for the rights that the switch
  // decides. Two entries read a member of another name: closeOutAccess reads closeOut, and
  // employeeDiscount reads discountEmployee, because the member employeeDiscount is a percentage
  // and not a flag. That makes rights 10 and 57 give the same answer.
  return f;
}();

}  // namespace

// The rules come first and return at once; the remaining rights leave the switch and read their
// flag from the table.
bool StaffType::hasPermission(StaffPermission permission) const {
  switch (permission) {
    case P::accessOrderPage:
      // The value is tested for presence before it is read, since reading an unset optional is
      // undefined.
      return accessOrdersPage && *accessOrdersPage > 0;
    case P::fullAccessOrder:
      // An exact match, not a minimum: 1 opens the orders page only, 2 grants both rights, and a 3
      // would again grant the page only.
      return accessOrdersPage && *accessOrdersPage == 2;
    case P::rewardAccess:
      // Either reward flag is enough here, while the separate reload and redeem rights read their
      // own flag.
      return rewardReload || rewardRedeem;
    case P::cardOrder:
      // One of these five flags is enough, so a staff type with only rewardRedeem set may also do
      // this.
      return giftCardSell || certificateSell || createHouseAccount || rewardReload || rewardRedeem;
    default:
      break;
  }
  // The cast to an unsigned type turns a negative value into a very large one, so a single upper
  // bound check covers both ends.
  const auto index = static_cast<std::size_t>(permission);
  // The range check must stand before the table access. The null check catches a right that was
  // added to the enum without an entry, which is then refused instead of read through a null
  // member pointer.
  if (index >= kFlags.size() || kFlags[index] == nullptr) return false;
  // The subscript binds before the member access, so this picks the pointer first and then reads
  // that member of this object. Right 16, for example, reads closeOut.
  return this->*kFlags[index];
}

bool StaffType::isCloseOutLimitedToOwn() const {
  // An unset option never equals a text, so it counts as not limited, as does "Own" with a capital
  // letter.
  return closeOutAccessOption == QStringLiteral("own");
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<StaffType>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<PaymentPermissions>);
POS_FIELD_KIND_DEFINE(std::optional<StaffType>);

// The dialogs the card order payment page's tenders ask: the gift card number, the house comp's
// note, the third-party account and the member whose prepaid balance pays.
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"

#include "models/store/data/data.h"
#include "services/cloud_service/cloud_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page_calls.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

// ---- tender dialogs ----

QCoro::Task<std::optional<QString>> CardPaymentPage::_showGiftCardDialog() {
  QPointer<Navigator> nav(Navigator::of(this));
  // No navigator gives the same answer as a closed dialog, and _tender() then sends nothing.
  if (!nav) co_return std::nullopt;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.cardOrder.giftCard");
  asked.inputType = QStringLiteral("text");
  asked.listenKeyboard = true;
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("enterGiftCard"));
  // A dialog closed without an answer gives nullopt. An entered text is trimmed, so " 1234 "
  // becomes "1234", and it may end up empty, which _tender() treats like a cancelled entry.
  if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
  co_return answer.toString().trimmed();
}

QCoro::Task<std::optional<QString>> CardPaymentPage::_showHouseCompDialog(double amount) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  TextInputDialog::Options asked;
  asked.title = i18n("pos.cardOrder.houseComp");
  asked.message = MathUtils::currencyFormat(amount);
  asked.hintText = i18n("pos.cardOrder.note");
  const QVariant answer =
      co_await nav->showDialog(new TextInputDialog(std::move(asked)), DialogOptions().dismissible(false).named("houseComp"));
  // Unlike the gift card number, the note is returned as typed. _tender() stops on nullopt alone,
  // so an empty note still goes through as the reason.
  if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
  co_return answer.toString();
}

QCoro::Task<std::optional<QString>> CardPaymentPage::_show3rdPartyDialog(double amount) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  // The rows keep the order of paymentTypesCustom, because the answer is an index into this same
  // list. A type without a name still takes its row, as "N/A", so the rows after it do not shift.
  QStringList names;
  if (const std::shared_ptr<const Data> data = DataService::storeData())
    for (const CustomPaymentType& type : data->paymentTypesCustom)
      names.append(type.name.value_or(QString()).isEmpty() ? QStringLiteral("N/A") : *type.name);
  const QVariant chosen = co_await nav->showDialog(new SelectionDialog(MathUtils::currencyFormat(amount), names),
                                                   DialogOptions().dismissible(false).named("thirdPartyAccount"));
  if (!chosen.isValid() || chosen.isNull()) co_return std::nullopt;
  const qsizetype index = chosen.toLongLong();
  // The index has to fall inside the list before it is used: with three names 0 to 2 give a name,
  // while -1 or 3 counts as no choice.
  if (index < 0 || index >= names.size()) co_return std::nullopt;
  co_return names[index];
}

QCoro::Task<std::optional<std::pair<QString, double>>> CardPaymentPage::_showMembershipDialog(double amount) {
  QPointer<CardPaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  TextInputDialog::Options asked;
  asked.title = i18n("pos.cardOrder.membership");
  asked.message = i18n("pos.cardOrder.memberLookup");
  const QVariant answer =
      co_await nav->showDialog(new TextInputDialog(std::move(asked)), DialogOptions().dismissible(false).named("membership"));
  // The page is checked along with the answer, because the alerts below are shown on it.
  if (!self || !answer.isValid() || answer.isNull()) co_return std::nullopt;
  // A lookup that throws is logged and leaves this null, so the cashier gets the same notice as
  // for a customer without a membership.
  Customer::Ptr customer;
  try {
    const CloudService cloud;
    customer = co_await cloud.getLoyaltyMember(answer.toString());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the member was not looked up:" << e.what();
  }
  if (!self) co_return std::nullopt;
  if (!customer || !customer->customerMembership) {
    const QString told = i18n("pos.account.notAMember");
    co_await InfoAlert::show(this, told);
    co_return std::nullopt;
  }
  const qint64 prepaid = card_payment_page_calls::cents(customer->customerMembership->prepaidAmt);
  // Nothing is tendered from a balance of zero or less; the notice is shown and the caller gets
  // nullopt.
  if (prepaid <= 0) {
    const QString told = i18n("pos.account.membershipEmpty");
    co_await InfoAlert::show(this, told);
    co_return std::nullopt;
  }
  const QString id = customer->id.value_or(QString());
  // A balance below the amount limits the payment. For 25.00 against a prepaid 10.40, 2500 is
  // above 1040, so the notice names 10.40 and the pair carries 10.40; the other 14.60 is not part
  // of this tender. When both are equal the amount is returned unchanged and no notice appears.
  if (card_payment_page_calls::cents(amount) > prepaid) {
    const QString told =
        i18n("pos.account.remainingPaid", {{"amount", MathUtils::currencyFormat(card_payment_page_calls::dollars(prepaid))}});
    co_await InfoAlert::show(this, told);
    // Only the remaining balance is taken, as the notice says.
    co_return std::pair{id, card_payment_page_calls::dollars(prepaid)};
  }
  // The caller pays with this second value and not with the amount it asked about, since the
  // branch above may have lowered it.
  co_return std::pair{id, amount};
}

}  // namespace landscape

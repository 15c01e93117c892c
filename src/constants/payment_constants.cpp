/*
 * Names payment types in two independent ways: from a text code to fixed English, and from a
 * numeric id to a translated label. Neither fails on unknown input.
 */
#include "constants/payment_constants.h"

#include <array>
#include <utility>

#include "utils/translation_hook.h"

QString PaymentConstants::getPaymentString(const QString& paymentType) {
  static const std::array<std::pair<const char16_t*, const char16_t*>, 11> names{{
      {u"cash", u"Cash"},
      {u"credit", u"Credit Card"},
      {u"gift card", u"Gift Card"},
      {u"coupon", u"Coupon"},
      {u"house comp", u"House Comp"},
      {u"third party account", u"Third Party Account"},
      {u"house account", u"House Account"},
      {u"membership", u"Membership"},
      {u"citcon", u"Citcon"},
      {u"voucher", u"Voucher"},
      {u"certificate", u"Gift-Certificate"},
  }};
  for (const auto& [code, name] : names)
    if (paymentType == QStringView(code)) return QString::fromUtf16(name);
  return paymentType;
}

QString PaymentConstants::getTranslate(qint64 paymentTypeId) {
  // Position is meaning here: id n uses entry n - 1, so id 3 gives "paymentName.credit". Inserting
  // or reordering entries would rename existing ids.
  static const std::array<const char*, 12> keys{
      "paymentName.cash",    "paymentName.voucher",    "paymentName.credit",     "paymentName.certificate",
      "paymentName.giftCard", "paymentName.coupon",    "paymentName.comp",       "paymentName.3rdParty",
      "paymentName.membership", "paymentName.houseAccount", "paymentName.citcon", "paymentName.ebt"};
  // The range is checked before the cast, because id 0 would otherwise become a huge unsigned
  // index. Ids 0 and 13 both take the first key.
  const char* key = paymentTypeId >= 1 && paymentTypeId <= 12 ? keys[static_cast<size_t>(paymentTypeId - 1)]
                                                             : keys[0];
  return TranslationHook::tr(QString::fromLatin1(key));
}

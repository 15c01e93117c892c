/*
 * Turns order and online-order codes into ids, labels, icon code points and a third-party flag.
 * The functions share no mutable state and can be called in any order. They differ in how they
 * treat an unknown code: the id look-up throws, the type and status labels hand the code back, the
 * origin label builds a key from it, and the icon look-up falls back to a default.
 */
#include "constants/order_constants.h"

#include <array>
#include <utility>

#include "utils/translation_hook.h"

namespace {

struct PlatformIcon {
  const char16_t* code;
  int icon;
};

// The row count is part of the type. Raise it with each new row; a count that is too high leaves a
// row with a null code, which would match an empty platform and return icon 0.
constexpr std::array<PlatformIcon, 11> kPlatformIcons{{
    {u"BRELMPOS", 0xF355},
    {u"QR ORDER", 0xF355},
    {u"UBER_EATS", 0xF399},
    {u"POSTMATES", 0xF39D},
    {u"UBER_POSTMATES", 0xF39D},
    {u"CATERING", 0xF3E5},
    {u"GRUBHUB", 0xF39A},
    {u"SEAMLESS", 0xF39B},
    {u"DOORDASH", 0xF39E},
    {u"FANTUAN", 0xF3F1},
    {u"HUNGRY_PANDA", 0xF3F2},
}};
constexpr int kDefaultPlatformIcon = 0xF3F3;

}  // namespace

qint64 OrderConstants::getOrderTypeID(const QString& orderType) {
  static const std::array<std::pair<const char16_t*, qint64>, 6> types{{
      {u"delivery", 1}, {u"pickup", 2}, {u"to go", 3}, {u"bar", 4}, {u"stay", 5}, {u"sale", 6}}};
  // The view wraps the literal up to its terminator, so no QString is built per row. Case counts:
  // "Delivery" matches nothing and throws.
  for (const auto& [text, id] : types)
    if (orderType == QStringView(text)) return id;
  throw std::invalid_argument("Not a valid order type");
}

QString OrderConstants::translateOrderType(const QString& orderType, bool isTableOrder) {
  if (orderType == u"delivery") return TranslationHook::tr(QStringLiteral("delivery"));
  if (orderType == u"pickup") return TranslationHook::tr(QStringLiteral("pickup"));
  // The translation key has no space, unlike the order code.
  if (orderType == u"to go") return TranslationHook::tr(QStringLiteral("togo"));
  if (orderType == u"bar") return TranslationHook::tr(QStringLiteral("bar"));
  if (orderType == u"stay") return TranslationHook::tr(isTableOrder ? QStringLiteral("dineIn") : QStringLiteral("stay"));
  if (orderType == u"sale") return TranslationHook::tr(QStringLiteral("sale"));
  return orderType;
}

QString OrderConstants::translateOrderStatus(const QString& orderStatus) {
  if (orderStatus == u"open") return TranslationHook::tr(QStringLiteral("unpaid"));
  if (orderStatus == u"paid") return TranslationHook::tr(QStringLiteral("paid"));
  if (orderStatus == u"void") return TranslationHook::tr(QStringLiteral("void"));
  if (orderStatus == u"combined") return TranslationHook::tr(QStringLiteral("combined"));
  if (orderStatus == u"deposit") return TranslationHook::tr(QStringLiteral("deposit"));
  return orderStatus;
}

QString OrderConstants::translateOriginStatus(const QString& originStatus) {
  // These two codes need their own branch because their keys are in camel case; any other code is
  // appended as it stands, so "pending" looks up "onlineOrderPage.pending".
  if (originStatus == u"inprogress") return TranslationHook::tr(QStringLiteral("onlineOrderPage.inProgress"));
  if (originStatus == u"allactive") return TranslationHook::tr(QStringLiteral("onlineOrderPage.allActive"));
  return TranslationHook::tr(QStringLiteral("onlineOrderPage.") + originStatus);
}

int OrderConstants::getPlatformIconValue(const QString& platform) {
  for (const auto& entry : kPlatformIcons)
    if (platform == QStringView(entry.code)) return entry.icon;
  return kDefaultPlatformIcon;
}

bool OrderConstants::isThirdPartyOnlineOrderPlatform(const std::optional<QString>& platform) {
  // Must come first, since the next line dereferences the optional.
  if (!platform || platform->isEmpty()) return false;
  const QString code = platform->toUpper();
  // Any other non-empty code counts as third party, even one without a row in the icon table.
  return code != u"BRELMPOS" && code != u"QR ORDER" && code != u"CATERING";
}

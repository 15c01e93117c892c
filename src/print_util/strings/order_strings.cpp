/*
 * Looks up receipt captions in fixed tables of four UTF-8 texts, one for each language id from 1
 * to 4. Order types are matched exactly and platforms after upper-casing. An absent value gives
 * "N/A", and an unknown language or value falls back to the text itself.
 */
#include "print_util/strings/order_strings.h"

#include <array>

namespace {

using Captions = std::array<const char*, 4>;

struct OrderTypeRow {
  const char* orderType;
  Captions captions;
};

// "stay" has two rows: with and without a table.
const OrderTypeRow orderTypes[] = {
    {"delivery", {"Delivery", "外送", "Delivery", "外送"}},
    {"pickup", {"Pickup", "店取", "Pickup", "店取"}},
    {"to go", {"To Go", "外帶", "Llevar", "外带"}},
    {"bar", {"Bar", "酒吧", "Bar", "酒吧"}},
    {"sale", {"Retail", "零售", "Minorista", "零售"}},
};
const Captions stayWithTable = {"Dine-in", "堂食", "Cenar", "堂食"};
const Captions stayWithoutTable = {"Stay", "堂食", "Cenar", "堂食"};

const Captions catering = {"Catering", "團體餐", "Catering", "团餐"};
const Captions onlineOrder = {"Online Order", "網單", "Pedido en línea", "线上订单"};

bool knownLanguage(int languageId) { return languageId >= 1 && languageId <= 4; }

// Ids start at 1, so id 3 reads captions[2]. The access is unchecked: callers must test
// knownLanguage first.
QString caption(const Captions& captions, int languageId) {
  return QString::fromUtf8(captions[size_t(languageId - 1)]);
}

}  // namespace

QString ReceiptOrderStrings::getOrderTypeString(const std::optional<QString>& orderType, bool hasTable,
                                                int languageId) {
  if (orderType && knownLanguage(languageId)) {
    if (*orderType == QLatin1String("stay")) {
      return caption(hasTable ? stayWithTable : stayWithoutTable, languageId);
    }
    for (const OrderTypeRow& row : orderTypes) {
      if (*orderType == QLatin1String(row.orderType)) return caption(row.captions, languageId);
    }
  }
  return orderType ? *orderType : QStringLiteral("N/A");
}

QString ReceiptOrderStrings::getPlatformString(const std::optional<QString>& platform, int languageId) {
  if (!platform) return QStringLiteral("N/A");
  const QString upper = platform->toUpper();
  if (knownLanguage(languageId)) {
    if (upper == QLatin1String("CATERING")) return caption(catering, languageId);
    if (upper == QLatin1String("BRELMPOS")) return caption(onlineOrder, languageId);
  }
  // An unlisted platform comes back in upper case, "web" as "WEB", whereas an unlisted order type
  // keeps its spelling.
  return upper;
}

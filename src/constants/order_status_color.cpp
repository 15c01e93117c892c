/*
 * Gives order cards their status colour and order-type badge through exact, case-sensitive
 * comparisons, with no state beyond a constant table.
 */
#include "constants/order_status_color.h"

#include <array>
#include <utility>

std::optional<QString> OrderStatusColor::fromValue(const QString& orderStatus) {
  // Only "closed" carries a leading "#", so code that uses the result has to accept both forms.
  static const std::array<std::pair<const char16_t*, const char16_t*>, 8> colors{{
      {u"open", u"71C9CA"},
      {u"closed", u"#E2E8F0"},
      {u"void", u"5599AE"},
      {u"deleted", u"5599AE"},
      {u"partialVoid", u"5599aa"},
      {u"all", u"056584"},
      {u"paid", u"757575"},
      {u"combined", u"BABABA"},
  }};
  for (const auto& [status, color] : colors)
    if (orderStatus == QStringView(status)) return QString::fromUtf16(color);
  return std::nullopt;
}

OrderTypeBadge OrderTypeBadge::of(const QString& orderType, bool hasTable) {
  // hasTable affects this type alone; "to go" at a table still reads "TO GO".
  if (orderType == u"stay")
    return {hasTable ? QStringLiteral("DINE IN") : QStringLiteral("STAY"), QStringLiteral("71C9CA")};
  if (orderType == u"to go") return {QStringLiteral("TO GO"), QStringLiteral("EAA400")};
  return {QStringLiteral("OTHER"), QStringLiteral("173470")};
}

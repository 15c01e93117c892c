/*
 * Writes the argument records of the kiosk routes as single lines of text. Each toString() begins
 * with _head(), which leaves the brace open, then appends its own fields and closes the brace
 * itself. The _opt() overloads write an unset optional as null.
 */
#include "ui/front_ends/kiosk/kiosk_routes.h"

namespace kiosk {
namespace {

QString _opt(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
QString _opt(const std::optional<bool>& v) { return v ? (*v ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"); }
// The default number format keeps six significant digits and drops trailing zeros, so 2.50 reads
// 2.5.
QString _opt(const std::optional<double>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }
// With no key and the type qrcode, the tip record reads KioskTipInputRouteArgs{key: null, type:
// qrcode}.
QString _head(const char* name, const std::optional<QString>& key) {
  return QString::fromLatin1(name) + QStringLiteral("{key: ") + _opt(key);
}

}  // namespace

QString KioskMembershipRouteArgs::toString() const {
  return _head("KioskMembershipRouteArgs", key) + QStringLiteral(", orderType: ") + orderType + QLatin1Char('}');
}
QString KioskModificationsRouteArgs::toString() const {
  return _head("KioskModificationsRouteArgs", key) + QStringLiteral(", isEditing: ") + _opt(isEditing) + QLatin1Char('}');
}
QString ComboItemOptionsRouteArgs::toString() const {
  // The combo item is represented by its menu item id alone.
  const QString item = comboItem.menuItemId ? QString::number(*comboItem.menuItemId) : QStringLiteral("null");
  return _head("ComboItemOptionsRouteArgs", key) + QStringLiteral(", comboItem: ") + item + QLatin1Char('}');
}
QString KioskTipInputRouteArgs::toString() const {
  return _head("KioskTipInputRouteArgs", key) + QStringLiteral(", type: ") + _opt(type) + QLatin1Char('}');
}
QString KioskCreditCardRouteArgs::toString() const {
  return _head("KioskCreditCardRouteArgs", key) + QStringLiteral(", selectedTip: ") + _opt(selectedTip) + QLatin1Char('}');
}
QString KioskSignatureRouteArgs::toString() const {
  return _head("KioskSignatureRouteArgs", key) + QStringLiteral(", tipAmount: ") + QString::number(tipAmount) + QLatin1Char('}');
}
QString KioskReceiptOptionsRouteArgs::toString() const {
  // The order pointer may be null, so it is tested before its id is read.
  const QString id = order ? order->id : QStringLiteral("null");
  return _head("KioskReceiptOptionsRouteArgs", key) + QStringLiteral(", order: ") + id + QStringLiteral(", type: ") + type +
         QLatin1Char('}');
}

}  // namespace kiosk

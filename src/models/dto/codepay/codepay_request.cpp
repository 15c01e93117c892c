#include "models/dto/codepay/codepay_request.h"

#include <algorithm>
#include <tuple>

#include "models/dto/codepay/codepay_key.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"

namespace {

const auto& _fields() {
  using T = CodepayRequest;
  static const auto table = std::make_tuple(
      rec::field(&T::sign, "sign"), rec::field(&T::app_id, "app_id"),
      rec::field(&T::merchant_order_no, "merchant_order_no"), rec::field(&T::trans_no, "trans_no"),
      rec::field(&T::trans_amount, "trans_amount"), rec::field(&T::tip_amount, "tip_amount"),
      rec::field(&T::order_amount, "order_amount"), rec::field(&T::surcharge_amount, "surcharge_amount"),
      rec::field(&T::sales_tax_amount, "sales_tax_amount"),
      rec::field(&T::service_charge_amount, "service_charge_amount"), rec::field(&T::merchant_no, "merchant_no"),
      rec::field(&T::store_no, "store_no"));
  return table;
}

}  // namespace

Json CodepayRequest::toJson() const { return rec::writeRecord(*this, _fields()); }

QString CodepayRequest::signingText() const {
  QList<std::pair<QString, QString>> entries;
  const Json written = toJson();
  for (auto it = written.begin(); it != written.end(); ++it) {
    if (it.key() == "sign") continue;
    const QString key = QString::fromStdString(it.key());
    if (it->is_number()) {
      entries.append({key, it->is_number_float() ? rec::shortestDouble(it->get<double>())
                                                 : QString::number(it->get<qint64>())});
    } else if (it->is_string() && !it->get_ref<const std::string&>().empty()) {
      entries.append({key, QString::fromStdString(it->get<std::string>())});
    }
  }
  // QString compares UTF-16 code units.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList parts;
  for (const auto& [key, value] : entries) parts.append(key + u'=' + value);
  return parts.join(u'&');
}

void CodepayRequest::applySignature(const CodepayKey& key) {
  sign = QString::fromLatin1(key.sign(signingText().toUtf8()).toBase64());
}

QString CodepayRequest::newMerchantOrderNo() {
  return QString::number(Clock::instance().now().epochMicros(), 16).mid(1, 12);
}

QString CodepayRequest::merchantNoFrom(const QString& additionalInfo) {
  return additionalInfo.mid(additionalInfo.lastIndexOf(u'=') + 1);
}

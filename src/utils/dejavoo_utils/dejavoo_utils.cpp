/*
 * Writes terminal requests by joining strings and reads replies by searching text, with no XML
 * parser on either side. The request builders put their elements between the shared opening and
 * closing constants, and those that carry a reference get it from one helper, which decides
 * whether a request can be made. Replies are read in two layers: a tag search finds the outer
 * values, and a key search then splits the comma-separated list held inside ExtData or
 * TransReport. Nothing is kept between calls, so a reply is tied to its request by RefId alone.
 */
#include "utils/dejavoo_utils/dejavoo_utils.h"

#include <QUrl>

#include "utils/async/clock.h"
#include "utils/number_text.h"

namespace {
const QString kOpen = QStringLiteral("<request>");
const QString kClose = QStringLiteral("</request>\"");
const QString kCredit = QStringLiteral("<PaymentType>Credit</PaymentType>");
const QString kSigNo = QStringLiteral("<SigCapture>No</SigCapture>");
const QString kPrintNo = QStringLiteral("<PrintReceipt>No</PrintReceipt>");

QString _element(const QString& tag, const QString& value) {
  // The value is escaped here but the tag is not, so tags must be plain names. Callers pass raw
  // text; escaping it beforehand would escape it twice.
  return u'<' + tag + u'>' + DejavooUtils::xmlEscape(value) + QStringLiteral("</") + tag + u'>';
}

QString _type(const QString& type) { return _element(QStringLiteral("TransType"), type); }
QString _money(double amount) { return NumberText::fixed(amount, 2); }

// An absent and an empty reference count the same. Builders call this first and give up on
// nullopt, so no request leaves without a RefId element.
std::optional<QString> _ref(const PaymentTerminalRequest& r) {
  if (!r.ecrRefNum || r.ecrRefNum->isEmpty()) return std::nullopt;
  return _element(QStringLiteral("RefId"), *r.ecrRefNum);
}

// Text that does not parse, including the empty text of a missing key, becomes 0, so callers
// cannot tell a missing amount from a real zero.
double _dejavooNumber(const QString& text) {
  double v = 0;
  return NumberText::parse(text, v) ? v : 0;
}

QString _decoded(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }
}  // namespace

QString DejavooUtils::xmlEscape(const QString& text) {
  QString out;
  out.reserve(text.size());
  // One pass over the input keeps the ampersands of entities just written from being escaped
  // again, which successive replacements over the whole text could do.
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      case '\'': out += QStringLiteral("&apos;"); break;
      default: out += c;
    }
  }
  return out;
}

std::optional<QString> DejavooUtils::getSaleString(const PaymentTerminalRequest& r) {
  const auto ref = _ref(r);
  if (!ref) return std::nullopt;
  // The tip is added to the amount: amount 20 with tip 3 sends an Amount of 23.00 and a separate
  // Tip element, which is left out when the tip is zero or absent. An EBT type other than "food",
  // in whatever case, is sent as EBT_Cash.
  const double tip = r.tip.value_or(0);
  // A sale from EBT benefits names its benefit instead of the credit card.
  const QString paymentType = !r.ebtType ? kCredit
                              : r.ebtType->toLower() == u"food" ? QStringLiteral("<PaymentType>EBT_Food</PaymentType>")
                                                                 : QStringLiteral("<PaymentType>EBT_Cash</PaymentType>");
  QString s = kOpen + paymentType + _type(QStringLiteral("Sale")) + _element(QStringLiteral("Amount"), _money(r.amount + tip));
  if (tip > 0) s += _element(QStringLiteral("Tip"), NumberText::shortest(tip));
  s += *ref + _element(QStringLiteral("SigCapture"), r.requestSignature ? QStringLiteral("Yes") : QStringLiteral("No"));
  return s + kPrintNo + kClose;
}

std::optional<QString> DejavooUtils::getStatusString(const QString& ecrRefNum) {
  // The bare number is wrapped in a request so that the same empty check and escaping apply as for
  // the other builders.
  PaymentTerminalRequest r;
  r.ecrRefNum = ecrRefNum;
  const auto ref = _ref(r);
  if (!ref) return std::nullopt;
  return kOpen + kCredit + QStringLiteral("<TransType>Status</TransType>") + *ref + kSigNo + kPrintNo + kClose;
}

std::optional<QString> DejavooUtils::getVoidString(const PaymentTerminalRequest& r) {
  const auto ref = _ref(r);
  if (!ref) return std::nullopt;
  // The amount goes out as given; unlike in a sale, the tip is not added.
  return kOpen + kCredit + _type(QStringLiteral("Void")) + _element(QStringLiteral("Amount"), _money(r.amount)) + *ref +
         kSigNo + kPrintNo + kClose;
}

std::optional<QString> DejavooUtils::getReturnString(const PaymentTerminalRequest& r) {
  const auto ref = _ref(r);
  if (!ref) return std::nullopt;
  return kOpen + kCredit + _type(QStringLiteral("Return")) + _element(QStringLiteral("Amount"), _money(r.amount)) + *ref +
         kPrintNo + kClose;
}

std::optional<QString> DejavooUtils::getTipAdjustString(const PaymentTerminalRequest& r) {
  const auto ref = _ref(r);
  if (!ref) return std::nullopt;
  // Here the tip is taken out of the amount, the reverse of a sale: amount 23 with tip 3 sends
  // 20.00 and 3.00. The Tip element is sent even at 0.00.
  const double tip = r.tip.value_or(0);
  return kOpen + kCredit + _type(QStringLiteral("TipAdjust")) + _element(QStringLiteral("Amount"), _money(r.amount - tip)) +
         _element(QStringLiteral("Tip"), _money(tip)) + *ref + kSigNo + kPrintNo + kClose;
}

std::optional<QString> DejavooUtils::getEbtBalanceString(const PaymentTerminalRequest& r) {
  const auto ref = _ref(r);
  if (!ref) return std::nullopt;
  // A missing type asks for the cash balance here, whereas a sale without a type is a credit sale.
  const bool food = r.ebtType.value_or(QString()).toLower() == u"food";
  return kOpen +
         (food ? QStringLiteral("<PaymentType>EBT_Food</PaymentType>") : QStringLiteral("<PaymentType>EBT_Cash</PaymentType>")) +
         QStringLiteral("<TransType>Balance</TransType>") + *ref + kClose;
}

QString DejavooUtils::getSettleString() {
  return kOpen + kCredit + _type(QStringLiteral("Settle")) + kPrintNo + QStringLiteral("<Param>Force</Param>") + kClose;
}

QString DejavooUtils::getReportString() {
  return QStringLiteral("<request><ReportType>Summary</ReportType>") + _type(QStringLiteral("Report")) + kClose;
}

QString DejavooUtils::getValueFromXml(const QString& xml, const QString& tag) {
  const QString open = u'<' + tag + u'>';
  const QString close = QStringLiteral("</") + tag + u'>';
  const qsizetype start = xml.indexOf(open);
  const qsizetype end = xml.indexOf(close);
  // The content starts after the opening tag, so a closing tag found before that point gives an
  // empty result instead of a negative length. For RefId opening at 10, the tag takes 7
  // characters; a closing tag at 20 leaves the 3 characters from 17.
  if (start < 0 || end < 0 || end < start + open.size()) return {};
  return xml.mid(start + open.size(), end - start - open.size());
}

QString DejavooUtils::getValueFromExtData(const QString& extData, const QString& key) {
  const qsizetype at = extData.indexOf(key + u'=');
  if (at < 0) return {};
  // The extra 1 skips the equals sign. In "Name=Ann,Tip=2.00" the key Tip is found at 9, its value
  // starts at 13, and with no comma after it the rest of the text is taken.
  const qsizetype from = at + key.size() + 1;
  const qsizetype comma = extData.indexOf(u',', from);
  return comma < 0 ? extData.mid(from) : extData.mid(from, comma - from);
}

PaymentResponse::Ptr DejavooUtils::parsePaymentResponse(const QString& xml, const QString& terminalIP) {
  // A reply without a ResultCode reads as empty text and so gives null too.
  if (getValueFromXml(xml, QStringLiteral("ResultCode")) != u"0") return nullptr;
  const QString ext = getValueFromXml(xml, QStringLiteral("ExtData"));
  auto extValue = [&](const char* key) { return getValueFromExtData(ext, QString::fromLatin1(key)); };
  auto r = std::make_shared<PaymentResponse>();
  r->message = QString();
  r->terminalIP = terminalIP;
  r->terminalPort = QStringLiteral("8443");
  r->terminalType = QStringLiteral("dejavoo");
  r->transactionTime = Clock::instance().now().toText();
  r->transactionNumber = getValueFromXml(xml, QStringLiteral("TransNum"));
  r->cardNum = extValue("AcntLast4");
  // Decoding follows the split at commas, so a name holding %2C gets its comma back without being
  // cut there.
  r->nameOnCard = _decoded(extValue("Name"));
  const QString cardType = extValue("CardType");
  r->cardType = cardType;
  r->totalAmount = _dejavooNumber(extValue("TotalAmt"));
  r->taxAmount = _dejavooNumber(extValue("TaxAmount"));
  r->tipAmount = _dejavooNumber(extValue("Tip"));
  // Derived from the two fields set just above, so it must come after them. A total of 23 with a
  // tip of 3 gives 20; tax is not taken off.
  r->saleAmount = r->totalAmount - r->tipAmount;
  r->setTransactionStatus(getValueFromXml(xml, QStringLiteral("TransType")));
  r->authCode = getValueFromXml(xml, QStringLiteral("AuthCode"));
  r->ecrRefNum = getValueFromXml(xml, QStringLiteral("RefId"));
  r->signature = getValueFromXml(xml, QStringLiteral("Sign"));
  r->ebtFoodBalance = _dejavooNumber(extValue("EBTFSAvailBalance"));
  r->ebtCashBalance = _dejavooNumber(extValue("EBTCashAvailBalance"));
  const bool ebt = cardType.contains(QStringLiteral("ebt"));
  r->transactionType = ebt ? QStringLiteral("ebt") : QStringLiteral("credit");
  // For EBT the card type stored earlier is replaced by the reply's PaymentType, with hyphens as
  // spaces. The test uses the local copy, so the replacement does not affect it.
  if (ebt) r->cardType = getValueFromXml(xml, QStringLiteral("PaymentType")).replace(u'-', u' ');
  return r;
}

PaymentResponse::Ptr DejavooUtils::parseEbtBalanceResponse(const QString& xml) {
  const QString ext = getValueFromXml(xml, QStringLiteral("ExtData"));
  auto r = std::make_shared<PaymentResponse>();
  // Unlike the other two readers, this one returns an object for a refused request as well, so
  // callers must look at isSuccess and can show the message.
  r->isSuccess = getValueFromXml(xml, QStringLiteral("ResultCode")) == u"0";
  r->message = _decoded(getValueFromXml(xml, QStringLiteral("RespMSG")));
  r->ebtFoodBalance = _dejavooNumber(getValueFromExtData(ext, QStringLiteral("EBTFSAvailBalance")));
  r->ebtCashBalance = _dejavooNumber(getValueFromExtData(ext, QStringLiteral("EBTCashAvailBalance")));
  r->account = getValueFromExtData(ext, QStringLiteral("AcntLast4"));
  return r;
}

PaymentResponse::Ptr DejavooUtils::parseReportResponse(const QString& xml, const QString& terminalIP) {
  if (getValueFromXml(xml, QStringLiteral("ResultCode")) != u"0") return nullptr;
  // TransReport holds the same comma-separated key=value form as ExtData, so the same reader
  // serves both.
  const QString report = getValueFromXml(xml, QStringLiteral("TransReport"));
  auto value = [&](const char* key) { return getValueFromExtData(report, QString::fromLatin1(key)); };
  auto r = std::make_shared<PaymentResponse>();
  bool ok = false;
  const qint64 count = value("TrnsCnt").toLongLong(&ok);
  // A missing or non-numeric count becomes 0, as the amounts do.
  r->count = ok ? count : 0;
  r->totalAmount = _dejavooNumber(value("TotalAmt"));
  r->saleAmount = _dejavooNumber(value("SaleAmt"));
  r->voidAmount = _dejavooNumber(value("VoidAmt"));
  r->returnAmount = _dejavooNumber(value("ReturnAmt"));
  r->terminalIP = terminalIP;
  r->terminalPort = QStringLiteral("8443");
  return r;
}

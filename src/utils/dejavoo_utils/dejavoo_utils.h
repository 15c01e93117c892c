#pragma once

#include <QString>
#include <optional>

#include "models/store/payment/payment_response.h"
#include "models/store/payment/payment_terminal_request.h"

// The XML requests of a Dejavoo terminal and the readers of its XML replies. A request is
// "<request>", its elements (values XML-escaped), "</request>" and one double-quote character,
// which the terminal has always been sent. A builder that needs a reference (RefId) gives no
// request when `ecrRefNum` is empty.
class DejavooUtils {
 public:
  static std::optional<QString> getSaleString(const PaymentTerminalRequest& request);
  static std::optional<QString> getStatusString(const QString& ecrRefNum);
  static std::optional<QString> getVoidString(const PaymentTerminalRequest& request);
  static std::optional<QString> getReturnString(const PaymentTerminalRequest& request);
  static std::optional<QString> getTipAdjustString(const PaymentTerminalRequest& request);
  static std::optional<QString> getEbtBalanceString(const PaymentTerminalRequest& request);
  static QString getSettleString();
  static QString getReportString();

  // The text with &, <, >, " and ' written as entities.
  static QString xmlEscape(const QString& text);

  // The text between the first "<tag>" and the first "</tag>"; empty when either is missing
  // or the closing tag comes first.
  static QString getValueFromXml(const QString& xml, const QString& tag);
  // The text after the first "key=" up to the next "," or the end; empty when there is none.
  static QString getValueFromExtData(const QString& extData, const QString& key);

  // The reply of a transaction; null unless its ResultCode is "0".
  static PaymentResponse::Ptr parsePaymentResponse(const QString& xml, const QString& terminalIP);
  static PaymentResponse::Ptr parseEbtBalanceResponse(const QString& xml);
  // The summary report's totals; null unless its ResultCode is "0".
  static PaymentResponse::Ptr parseReportResponse(const QString& xml, const QString& terminalIP);
};

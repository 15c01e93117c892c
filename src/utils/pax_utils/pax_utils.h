#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>
#include <utility>

#include "models/pax_http_response.h"
#include "models/store/payment/payment_response.h"
#include "models/store/payment/payment_terminal_request.h"

// A control byte of the POSLink framing and its two-digit hex text.
struct HexCode {
  int code;
  QString hex;
};

// A PAX reply that cannot be read as one whole POSLink frame: it is cut short, its check byte
// (LRC) is wrong, or it has no frame at all. Such a reply is never an approval.
class PaxReplyError : public std::runtime_error {
 public:
  explicit PaxReplyError(const QString& message) : std::runtime_error(message.toStdString()), _message(message) {}
  QString message() const { return _message; }

 private:
  QString _message;
};

// POSLink request frames and replies of a PAX terminal. A frame is STX, fields separated by
// FS, sub-fields separated by US, ETX and a one-byte LRC (the exclusive-or of every byte after
// STX up to and including ETX); requests travel as the Base64 text of the frame's bytes.
class PaxUtils {
 public:
  static const HexCode& stx();  // 2, "02"
  static const HexCode& etx();  // 3, "03"
  static const HexCode& fs();   // 28, "1c"
  static const HexCode& us();   // 31, "1F"

  // --- request frames ---
  // The T00 frame of a credit transaction ("Sale", "Return", "Auth", "PostAuth", "Adjust",
  // "Void", "Inquiry", "IncrementalAuth"; any other type goes as code "00").
  static QByteArray commandFrame(const QString& transactionType, const PaymentTerminalRequest& request);
  // The T04 frame of an EBT balance inquiry; the request's ebtType must be present.
  static QByteArray ebtCommandFrame(const PaymentTerminalRequest& request);
  // The T04 frame of an EBT sale of the request's amount; the request's ebtType must be present.
  static QByteArray ebtSaleFrame(const PaymentTerminalRequest& request);
  // The B00 frame of a batch close: always the same 13 bytes.
  static QByteArray batchCloseCommandFrame();
  // The same frames as Base64 text, ready for the terminal's URL.
  static QString getCommandBase64(const QString& transactionType, const PaymentTerminalRequest& request);
  static QString getEbtCommandBase64(const PaymentTerminalRequest& request);
  static QString getBatchCloseCommandBase64();

  // The transaction type code of a type name; "00" for an unknown name.
  static QString transactionTypeCode(const QString& transactionType);
  // A dollar amount in cents: times 100, halves away from zero.
  static QString cents(double amount);
  // The exclusive-or of the bytes.
  static quint8 lrc(const QByteArray& bytes);

  // --- hex texts ---
  // Each character code as lowercase hex (two digits, more above 255), joined by spaces.
  static QString stringToHex(const QString& text);
  // The text whose character codes are the space-separated hex numbers; empty items skipped.
  static QString hexToString(const QString& hex);
  // Base64 (standard, padded) of the bytes given as space-separated hex numbers.
  static QString hexToBase64(const QString& hex);
  // The decoded bytes as two-digit lowercase hex joined by spaces.
  static QString base64ToHex(const QString& base64);

  // --- replies ---
  // The frame cut into its fields. PaxReplyError when the reply is not one whole frame with a
  // correct LRC.
  static PaxHttpResponse parsePaxResponse(const QByteArray& reply);
  // The first five fields only; PaxReplyError as above.
  static PaxHttpResponse parseBatchCloseResponse(const QByteArray& reply);
  // The reply of a credit transaction as the shared response; PaxReplyError as above. Signature
  // points that do not read leave the signature empty: the transaction is kept.
  static PaymentResponse::Ptr parsePaymentResponse(const QByteArray& reply, const QString& terminalIP);
  // The reply of an EBT balance inquiry; PaxReplyError as above.
  static PaymentResponse::Ptr parseEbtBalanceResponse(const QByteArray& reply);

  // The card type name of a reply's card type code ("01" Visa … "Other").
  static QString cardTypeName(const QString& code);
  // The value after the first "key=" anywhere in the additional information, up to the next
  // "|" or the end; empty when there is none.
  static QString getValueFromExtData(const QString& additionalInformation, const QString& key);
  // The terminal's signature points ("x,y^x,y^…^~") drawn on a white 300 × 300 PNG, as Base64;
  // "" for empty data. Points that are not pairs of numbers raise PaxReplyError.
  static QString convertSignDataToBase64(const QString& signData);
};

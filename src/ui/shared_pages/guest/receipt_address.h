#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The digital receipt a guest asks for on the kiosk and the tablets: the check of what the guest
// typed and the one request to the e-receipt service. The pages keep their look and where they
// go once the receipt is on its way.
namespace guest {

// How the receipt goes: by e-mail, or by text message to a phone number.
enum class ReceiptBy { email, text };

// The translation key of what is wrong with what the guest typed, or "" when it may be sent:
// nothing typed, a number without all ten digits, an address of another form than the receipt
// forms accept (GuestContact::emailMatches). A number counts by its digits, dashes or not.
QString receiptAddressFault(ReceiptBy by, const QString& typed);

// Asks the e-receipt service to send the receipt of `orderId` to what the guest typed (a number as
// its digits). "" once the service took it, otherwise the translation key of what the guest is
// told. Never throws; the log names the kind of failure, never the address or the number.
QCoro::Task<QString> sendReceipt(ReceiptBy by, QString typed, QString orderId);

}  // namespace guest

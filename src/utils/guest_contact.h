#pragma once

#include <QString>

// The contact details a guest types on the self-service screens: a phone number in the
// "xxx-xxx-xxxx" mask and an e-mail address.
namespace GuestContact {

constexpr int kPhoneDigits = 10;

// What the field shows for what the guest typed: the digits only (anything else, commas
// included, is dropped), at most ten, with a dash after the third and the sixth once more
// follow ("123", "123-4", "123-456-7890").
QString maskPhone(const QString& typed);
// The digits of a typed or masked number.
QString phoneDigits(const QString& text);
// Whether the whole text is an address of the form the receipt and member forms accept:
// word characters with single ".", "-" or "+" between them, "@", then word characters with
// single "." or "-" between them and at least one dot (ASCII, case as typed).
bool emailMatches(const QString& text);

}  // namespace GuestContact

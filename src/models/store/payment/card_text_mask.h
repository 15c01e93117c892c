#pragma once

#include <QString>
#include <optional>

// Text forms of card data for log lines: a card number keeps only its last four digits,
// a name, an expiry date or a signature is hidden whole. The empty text stays empty and a
// null stays null, so a log still shows whether the value was there.
namespace CardTextMask {

QString cardNumber(const QString& number);
// The card number as it may be stored (the journal, the store server's body): its last four
// digits alone. A number without digits (already masked or empty) stays as it is, trimmed.
QString lastFour(const QString& number);
QString hidden(const QString& text);

// The same, in place, for the fields of a copy that is about to be printed.
inline void maskNumber(std::optional<QString>& field) {
  if (field) field = cardNumber(*field);
}
inline void maskNumber(QString& field) { field = cardNumber(field); }
inline void hide(std::optional<QString>& field) {
  if (field) field = hidden(*field);
}
inline void hide(QString& field) { field = hidden(field); }

// The card fields of a stored or reported transaction: the number masked, the card holder,
// the expiry date and the signature hidden.
template <class R>
void maskCard(R& record) {
  maskNumber(record.cardNum);
  hide(record.nameOnCard);
  hide(record.expDate);
  hide(record.signature);
}

}  // namespace CardTextMask

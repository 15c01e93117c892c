#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The balance of a gift card on the customer cloud, for a payment with it: GET
// "/api/v1/gift-cards/<company>/<card>?branch_id=<branch>" for the stored branch, through a plain
// client (no interceptors, no extra headers, only 2xx answers). The card number as typed is
// percent-encoded as one path segment, so no typed character changes the request's path.
class GiftCardBalance {
 public:
  // balance: the card's balance in cents. notFound: no answer, a status outside 2xx, or an
  // answer of the wrong kind (a body that is not an object, "data" that is not an object, a
  // "balance" that is not a number). failed: a 2xx answer other than 200, an empty body or one
  // without "data", or no branch stored.
  enum class Outcome { balance, notFound, failed };
  Outcome outcome = Outcome::failed;
  qint64 cents = 0;

  static QCoro::Task<GiftCardBalance> lookUp(QString cardNumber);
  // The path and query of the lookup.
  static QString path(const QString& companyId, const QString& cardNumber, const QString& branchId);
  // What an answer says (status 0: none came).
  static GiftCardBalance read(int status, const QByteArray& body);
};

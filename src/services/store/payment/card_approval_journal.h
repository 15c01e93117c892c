#pragma once

#include <QList>
#include <QString>

#include "utils/json.h"

// The card approvals that the store server has not recorded yet, kept in an append-only file
// beside the preferences store, so that an approval survives a crash, a store server that is
// down, a lost answer or a restart. An approval is written the moment the terminal answers
// (and again, under the same key, with the signature once the cashier has it); a line marks
// that a recording was sent, and another that it is recorded once the store server has
// answered with the order. A file that holds nothing pending and nothing open is emptied.
//
// Every line is synced to disk before the call returns, and every append starts on a fresh
// line: a line cut short by a power loss or a full disk is skipped on reading and never
// swallows the entry written after it.
//
// An approval is keyed by the order it paid, the terminal's own transaction reference, the
// terminal program's reference, the authorisation code and the amount, so two approvals on one
// order stay two. An entry is the recording's body as the store server takes it (its
// reference numbers, amounts, the last four digits, card type, expiry, name and signature that
// the store server records) and nothing more. Entries are never logged.
//
// Open entries are sales the terminal was asked for and did not confirm in time: the card may
// have been charged. They stay until the terminal's answer is known (settleOpen).
class CardApprovalJournal {
 public:
  static inline const QString kFileName = QStringLiteral("card_approvals.journal");

  // Beside the preferences store.
  CardApprovalJournal();
  explicit CardApprovalJournal(QString path) : _path(std::move(path)) {}
  const QString& path() const { return _path; }

  // Appends an approval under keyOf(body); a later add under the same key replaces the body.
  // False when it could not be written or the body names nothing to key it by.
  bool add(const Json& body);
  // Appends the mark that a recording of this approval is on its way to the store server.
  void markSent(const QString& key);
  // Appends the mark that the approval under this key is recorded; empties the file when
  // nothing is pending or open any more.
  void markRecorded(const QString& key);
  // The approvals not marked recorded, one per key (the latest body), in the order they were
  // first written.
  QList<Json> pending() const;
  bool isPending(const QString& key) const;
  // True when a recording of this pending approval was sent at least once.
  bool wasSent(const QString& key) const;

  // A sale the terminal did not confirm: the order, the reference it was sent under, the
  // amount, the tip and the terminal type (the entry as given; it must carry "key").
  bool addOpen(const Json& entry);
  void settleOpen(const QString& key);
  QList<Json> open() const;

  // "POSReferenceNumber" of a body.
  static QString referenceOf(const Json& body);
  // The key of an approval body: "invoiceId", "RefNum" (else "transactionNumber"),
  // "POSReferenceNumber", "authCode" and "totalAmount" in cents, joined; empty when the body
  // names neither a reference nor an order.
  static QString keyOf(const Json& body);

 private:
  struct State;
  State _read() const;
  bool _append(const Json& line);
  void _emptyWhenDone();

  QString _path;
};

#pragma once

#include <QList>
#include <QString>

#include "utils/json.h"

// The card approvals that the store server has not recorded yet, kept in an append-only file
// beside the preferences store, so that an approval survives a store server that is down, a
// lost answer or a restart. Each approval is written (and flushed to disk) before the store
// server is asked to record it; a second line marks it recorded once the store server has
// answered with the order. A file that holds nothing pending is emptied.
//
// An entry is the recording's body as the store server takes it (its POS reference number,
// amounts, the last four digits, card type, expiry, name and signature that the store server
// records) and nothing more. Entries are never logged.
class CardApprovalJournal {
 public:
  static inline const QString kFileName = QStringLiteral("card_approvals.journal");

  // Beside the preferences store.
  CardApprovalJournal();
  explicit CardApprovalJournal(QString path) : _path(std::move(path)) {}
  const QString& path() const { return _path; }

  // Appends an approval under its "POSReferenceNumber". False when it could not be written.
  bool add(const Json& body);
  // Appends the mark that the approval under this reference is recorded; empties the file
  // when nothing is pending any more.
  void markRecorded(const QString& posReferenceNumber);
  // The approvals not marked recorded, one per reference (the latest body), in the order they
  // were first written. A line that does not read (cut short by a power loss) is skipped.
  QList<Json> pending() const;
  bool isPending(const QString& posReferenceNumber) const;

  static QString referenceOf(const Json& body);

 private:
  bool _append(const Json& line);

  QString _path;
};

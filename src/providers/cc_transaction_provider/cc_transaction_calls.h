#pragma once

// What the card transactions holder's sources share: amounts rounded to the cent, the signed-in
// staff member's nick name and transactions grouped by a key.
#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

#include "models/store/cc_transaction/cc_transaction_response.h"

namespace cc_transaction_calls {

double cents(double dollars);

// The signed-in staff member's nick name; empty when nobody is signed in.
QString nickName();

// The transactions grouped by `key`, the groups in the order their first transaction comes.
template <class Key>
QList<std::pair<QString, QList<CcTransactionResponse>>> groupBy(const QList<CcTransactionResponse>& list, Key key) {
  QList<std::pair<QString, QList<CcTransactionResponse>>> groups;
  for (const CcTransactionResponse& t : list) {
    const QString k = key(t);
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == k; });
    if (it == groups.end()) {
      groups.append({k, {t}});
    } else {
      it->second.append(t);
    }
  }
  return groups;
}

}  // namespace cc_transaction_calls

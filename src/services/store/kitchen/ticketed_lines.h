#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "models/order/order_detail.h"

// The lines whose kitchen tickets were handed to the print queue for a send that has not
// gone through yet, by key (an order id, or a kind of ticket and an order id). A send tried
// again after a failure (a 409, a lost answer) prints only the lines not handed over before;
// a line counts as itself as it stood, so a line changed since gets its ticket again. A key is
// forgotten when its send went through.
//
// Kept in a file (see `keptIn`), the marks outlive the program: the print queue keeps its
// tickets across a restart or a crash, so a send tried again after one must not queue them a
// second time. The file is replaced whole through a save file on every change and read at
// start only when it is a sound data file; marks of a send left untried for a day are dropped.
class TicketedLines {
 public:
  // Held in memory only.
  TicketedLines() = default;
  // Kept in `fileName` beside the preferences store, taking up what it holds.
  static TicketedLines keptIn(const QString& fileName);
  static TicketedLines keptAt(const QString& path);

  QList<OrderDetail::Ptr> notYet(const QString& key, const QList<OrderDetail::Ptr>& lines) const;
  void remember(const QString& key, const QList<OrderDetail::Ptr>& lines);
  void forget(const QString& key);

  // The line as it stands.
  static QByteArray mark(const OrderDetail& line);

  // How long the marks of a send never tried again are kept.
  static constexpr qint64 kKeptSeconds = 24 * 60 * 60;

 private:
  struct Marks {
    QSet<QByteArray> marks;
    qint64 at = 0;  // seconds since 1970 of the last change
  };
  void _load();
  void _save() const;

  QHash<QString, Marks> _marks;
  QString _path;  // empty: memory only
};

#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

#include "utils/async/async_value.h"
#include "utils/async/clock.h"
#include "utils/async/state_holder.h"

struct Data;

// Keeps the store payload fresh: every hour (on the program's Clock) fetches the stored
// branch's payload and applies it when it differs from the one in use. Provider
// "dataHourlySyncProvider", released with its last watcher (which cancels the timer); its state
// is always 0. No timer in demo mode or in the customer-facing window.
class DataHourlySync : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("dataHourlySyncProvider");
  static constexpr qint64 kPeriodMs = 3600 * 1000;

  DataHourlySync();
  ~DataHourlySync() override;

  static void defineProvider();

  int state() const { return 0; }
  bool isTimerActive() const { return _timer.isActive(); }

  // Whether `fresh` must be applied over `current` (none: always). Compares the records
  // exactly, without writing either payload to text; a failure is logged and counts as a
  // difference.
  static bool _remoteDataDiffersFromLocal(const Data* current, const Data& fresh);
  // The same compare on a worker thread, so that the terminal goes on drawing and taking taps
  // while it runs (one menu book of a large store takes longer than a frame to compare).
  static QCoro::Task<bool> _remoteDataDiffersOffThread(std::shared_ptr<const Data> current,
                                                       std::shared_ptr<const Data> fresh);

  // One poll; failures are logged.
  QCoro::Task<> _poll();

 private:
  TimerHandle _timer;
};

// The store server's last synchronisation as display text ("MM/dd/yyyy hh:mm:ss a", local
// time), or the empty text when it has none or cannot be asked. Provider
// "lastSyncTimeProvider"; loading until the first answer.
class LastSyncTime : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("lastSyncTimeProvider");

  LastSyncTime();

  static void defineProvider();
  static std::shared_ptr<LastSyncTime> read();

  const AsyncValue<QString>& state() const { return _state; }

  // Waits for the first answer, asks again and replaces the text.
  QCoro::Task<> getLastSyncTime();

 private:
  static QCoro::Task<QString> _fetch();
  void _set(QString text);

  AsyncValue<QString> _state;
};

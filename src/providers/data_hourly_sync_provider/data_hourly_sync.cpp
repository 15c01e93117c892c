/*
 * Polls the store server on a repeating timer and hands the payload to the data service, which
 * applies it only if a compare on a worker thread finds a difference. In kiosk mode an applied
 * payload also invalidates the home screen's initial load. A second holder fetches the last
 * synchronisation text when it is made and again on request. Failures in either holder do not
 * reach the screens: a poll logs them and the text becomes empty.
 */
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"

#include <QPointer>

#include <chrono>
#include <exception>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "models/store/data/data_compare.h"
#include "services/http/api_service/data_api/data_api.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "utils/async/off_thread.h"
#include "utils/async/providers.h"
#include "utils/async/signal_wait.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"

namespace {
const QString kLogPrefix = QStringLiteral("KioskDataHourlySync: ");
const QString kKioskInitialLoad = QStringLiteral("kioskHomeInitialLoadProvider");
}  // namespace

DataHourlySync::DataHourlySync() {
  if (LocalStorage::isDemoMode() || !DataService::isMainWindow()) return;
  // The poll is tied to this holder, and the destructor cancels the timer.
  _timer = Clock::instance().repeating(kPeriodMs, this, [this] { spawn(_poll(), this); });
}

DataHourlySync::~DataHourlySync() { _timer.cancel(); }

void DataHourlySync::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<DataHourlySync>(); },
                    ProviderLifetime::autoDispose);
}

bool DataHourlySync::_remoteDataDiffersFromLocal(const Data* current, const Data& fresh) {
  QString error;
  const bool differs = Data::differs(current, fresh, &error);
  if (!error.isEmpty()) LogService::error(kLogPrefix + QStringLiteral("compare failed: ") + error);
  return differs;
}

QCoro::Task<bool> DataHourlySync::_remoteDataDiffersOffThread(std::shared_ptr<const Data> current,
                                                              std::shared_ptr<const Data> fresh) {
  struct Answer {
    // Starts as a difference, so an answer that was never filled in leads to applying the fresh
    // payload.
    bool differs = true;
    QString error;
  };
  // Both payloads are shared and never written once linked, so a worker reads them while the
  // screen goes on. What the walk kept of the records it compared (a large store's worth) is
  // freed there too, and so is a payload that went out of use meanwhile.
  auto compare = [current = std::move(current), fresh = std::move(fresh)]() mutable {
    Answer answer;
    {
      // The walk reads both payloads through a plain pointer and a reference, so its block must
      // end before they are released below.
      DataCompare walk(current.get(), *fresh);
      walk.finish();
      answer.differs = walk.differs();
      answer.error = walk.error();
    }
    // Dropping the shared pointers here lets the worker free a payload when these were its last
    // owners, instead of leaving that to the waiting side.
    current.reset();
    fresh.reset();
    return answer;
  };
  QCoro::Task<Answer> comparing = offThread(std::move(compare));
  const Answer answer = co_await std::move(comparing);
  if (!answer.error.isEmpty()) LogService::error(kLogPrefix + QStringLiteral("compare failed: ") + answer.error);
  co_return answer.differs;
}

QCoro::Task<> DataHourlySync::_poll() {
  QPointer<DataHourlySync> self(this);
  const std::optional<Branch> branch = LocalStorage::branch();
  // Without a stored branch there is nothing to ask for, and the poll ends without logging.
  if (!branch || !branch->id) co_return;
  QString failure;
  try {
    std::shared_ptr<Data> fetched = co_await DataApi().getPayload(*branch);
    if (!self) co_return;
    const bool applied =
        co_await DataService::read()->applyFetchedDataIf(std::move(fetched), &_remoteDataDiffersOffThread);
    // The payload was equal to the one in use, or was not applied for another reason, so the
    // kiosk's load stays valid.
    if (!applied) co_return;
    // The load is invalidated only if it exists.
    if (FlavorUtils::getMode() == QStringLiteral("kiosk") && Providers::exists(kKioskInitialLoad)) {
      Providers::invalidate(kKioskInitialLoad);
    }
    co_return;
  } catch (const std::exception& e) {
    // Both handlers only set the text and fall through to the one log line below. The timer stays
    // active, so the next period polls again.
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  LogService::error(kLogPrefix + failure);
}

LastSyncTime::LastSyncTime() {
  spawn(_fetch(), this, [this](QString text) { _set(std::move(text)); });
}

void LastSyncTime::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<LastSyncTime>(); });
}

std::shared_ptr<LastSyncTime> LastSyncTime::read() { return Providers::read<LastSyncTime>(providerName); }

QCoro::Task<QString> LastSyncTime::_fetch() {
  try {
    co_return co_await DataApi().getLastSyncTime();
  } catch (const std::exception&) {
    // A failure gives empty text, so the state still leaves loading and a waiting getLastSyncTime
    // can go on.
    co_return QString();
  }
}

void LastSyncTime::_set(QString text) {
  _state = AsyncValue<QString>::data(std::move(text));
  emit changed();
}

QCoro::Task<> LastSyncTime::getLastSyncTime() {
  QPointer<LastSyncTime> self(this);
  // Waiting for the first answer keeps that older fetch from finishing later and overwriting the
  // newer text. After it the state stays data, so later calls go straight to the fetch.
  if (_state.isLoading()) co_await waitForSignal(this, &StateHolder::changed, -1);
  if (!self) co_return;
  QString text = co_await _fetch();
  if (!self) co_return;
  _set(std::move(text));
}

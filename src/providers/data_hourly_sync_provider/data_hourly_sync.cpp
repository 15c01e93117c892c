#include "providers/data_hourly_sync_provider/data_hourly_sync.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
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

namespace {

// Resumes the awaiting coroutine from the event loop, after the events already waiting there
// (a frame to draw, a tap). Without an event loop it goes on at once.
struct HourlySyncNextTurn {
  bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
  void await_suspend(std::coroutine_handle<> waiting) const {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
  }
  void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<bool> DataHourlySync::_remoteDataDiffersInSlices(std::shared_ptr<const Data> current,
                                                             std::shared_ptr<const Data> fresh) {
  auto compare = std::make_unique<DataCompare>(current.get(), *fresh);
  while (!compare->step(std::chrono::milliseconds(kCompareSliceMs))) co_await HourlySyncNextTurn{};
  if (!compare->error().isEmpty()) {
    LogService::error(kLogPrefix + QStringLiteral("compare failed: ") + compare->error());
  }
  const bool differs = compare->differs();
  // What the walk kept of the records it compared (a large store's worth) goes on a worker; it
  // reads neither payload as it goes.
  freeOffThread(std::move(compare));
  co_return differs;
}

QCoro::Task<> DataHourlySync::_poll() {
  QPointer<DataHourlySync> self(this);
  const std::optional<Branch> branch = LocalStorage::branch();
  if (!branch || !branch->id) co_return;
  QString failure;
  try {
    std::shared_ptr<Data> fetched = co_await DataApi().getPayload(*branch);
    if (!self) co_return;
    const bool applied =
        co_await DataService::read()->applyFetchedDataIf(std::move(fetched), &_remoteDataDiffersInSlices);
    if (!applied) co_return;
    if (FlavorUtils::getMode() == QStringLiteral("kiosk") && Providers::exists(kKioskInitialLoad)) {
      Providers::invalidate(kKioskInitialLoad);
    }
    co_return;
  } catch (const std::exception& e) {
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
    co_return QString();
  }
}

void LastSyncTime::_set(QString text) {
  _state = AsyncValue<QString>::data(std::move(text));
  emit changed();
}

QCoro::Task<> LastSyncTime::getLastSyncTime() {
  QPointer<LastSyncTime> self(this);
  if (_state.isLoading()) co_await waitForSignal(this, &StateHolder::changed, -1);
  if (!self) co_return;
  QString text = co_await _fetch();
  if (!self) co_return;
  _set(std::move(text));
}

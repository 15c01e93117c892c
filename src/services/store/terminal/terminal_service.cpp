#include "services/store/terminal/terminal_service.h"

#include <QPointer>

#include <exception>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/api_service/data_api/data_api.h"
#include "utils/alert_sink.h"
#include "utils/async/future_holder.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"

TerminalService::TerminalService(bool attached, QObject* parent) : StateHolder(parent), _attached(attached) {}

void TerminalService::defineProviders() {
  Providers::define(providerName, [] {
    auto service = std::make_shared<TerminalService>(true);
    spawn(service->build(), service.get());
    return service;
  });
  Providers::define(terminalIdsProviderName, [] {
    return std::make_shared<FutureHolder<QList<Json>>>([]() -> QCoro::Task<QList<Json>> {
      co_return co_await DataApi().getTerminals();
    });
  });
}

std::shared_ptr<TerminalService> TerminalService::read() { return Providers::read<TerminalService>(providerName); }

QCoro::Task<QString> TerminalService::build() {
  QPointer<TerminalService> self(this);
  if (LocalStorage::terminalName().isEmpty()) {
    co_await registerTerminal(true);
    if (!self) co_return QString();
  }
  _name = LocalStorage::terminalName();
  _built = true;
  emit changed();
  // A copy: GCC 12 moves from a member named in co_return.
  QString name = _name;
  co_return name;
}

QCoro::Task<bool> TerminalService::registerTerminal(bool isInit, bool shouldDisplayToast) {
  QPointer<TerminalService> self(this);
  const QString deviceId = LocalStorage::deviceId();
  QString name;
  try {
    name = co_await DataApi().getTerminalName(deviceId);
    const QString before = LocalStorage::terminalName();
    if (!LocalStorage::setTerminalName(name)) LocalStorage::logNotStored(LocalStorage::Keys::terminalName);
    if (shouldDisplayToast || before != name) {
      AlertSink::toast(QStringLiteral("Set terminal successful"), 3000, AlertSink::ToastPosition::center);
    }
  } catch (const std::exception&) {
    spawn(FirebaseCrashlyticsUtils::recordError(QStringLiteral("Register Terminal Failed - terminalName: ") + deviceId),
          nullptr);
    co_return false;
  }
  if (!isInit && self && _attached) {
    _name = name;
    emit changed();
  }
  co_return true;
}

QCoro::Task<bool> TerminalService::setTerminalName(QString name) { co_return co_await DataApi().setTerminalName(name); }

QCoro::Task<QList<Json>> TerminalService::getPosIds() { co_return co_await DataApi().getTerminals(); }

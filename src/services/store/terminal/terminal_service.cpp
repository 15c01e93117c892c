/*
 * Fetches this terminal's name from the store server by device id, keeps it in local storage and
 * publishes it as state through changed(). The provider makes the attached service and starts
 * build(), which registers first only when no name is stored. registerTerminal and nameTerminal
 * write the stored name from any instance, but move the state only in an attached one that is
 * still alive.
 */
#include "services/store/terminal/terminal_service.h"

#include <QPointer>

#include <exception>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/api_service/data_api/data_api.h"
#include "services/http/api_service/refused_answer.h"
#include "utils/alert_sink.h"
#include "utils/async/future_holder.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

TerminalService::TerminalService(bool attached, QObject* parent) : StateHolder(parent), _attached(attached) {}

void TerminalService::defineProviders() {
  Providers::define(providerName, [] {
    auto service = std::make_shared<TerminalService>(true);
    // A reader may get the service before a first registration has finished; until then isBuilt()
    // is false and state() is empty.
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
    // isInit is true so that registerTerminal leaves _name and changed() to the lines below;
    // otherwise listeners would be told twice. After a failed registration the service still
    // counts as built, with an empty name.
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
    // Read before the write, because the toast depends on the change: fetching "POS 1" when "POS
    // 1" is stored stays silent unless shouldDisplayToast is set.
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
  // The name is already stored at this point even if the service was destroyed during the request;
  // self guards the members only.
  if (!isInit && self && _attached) {
    _name = name;
    emit changed();
  }
  co_return true;
}

QCoro::Task<TerminalService::Registration> TerminalService::nameTerminal(QString name) {
  QPointer<TerminalService> self(this);
  const QString typed = name.trimmed();
  const bool rename = !typed.isEmpty() && typed != LocalStorage::terminalName();
  bool renamed = true;
  QString got;
  // -1 remains when nothing was thrown. An exception that is not an HttpError counts as 0 and ends
  // as noAnswer.
  int status = -1;  // the status of a failed answer; 0: none came
  QString words;
  try {
    if (rename) renamed = co_await DataApi().setTerminalName(typed);
    // Read back instead of reusing the typed text, so the name stored is the one the server holds.
    if (renamed) got = co_await DataApi().getTerminalName(LocalStorage::deviceId());
  } catch (const std::exception& e) {
    const auto* http = dynamic_cast<const HttpError*>(&e);
    status = http ? http->status() : 0;
    if (http && http->response()) words = RefusedAnswer::serverText(*http->response()).value_or(QString());
    qCWarning(lcServices).noquote() << "terminal: the registration failed:" << e.what();
  }
  Registration out;
  // Must be tested first: a rename answered with false throws nothing, so status is still -1 and
  // the last branch would store the empty `got`.
  if (!renamed) {
    out.result = Registered::refused;  // the HTTP layer has shown the store's words
  } else if (status == 404) {
    out.result = Registered::noName;
  } else if (status > 0) {
    out.result = Registered::refused;
    out.words = words;
  } else if (status == 0) {
    out.result = Registered::noAnswer;
  } else {
    if (!LocalStorage::setTerminalName(got)) LocalStorage::logNotStored(LocalStorage::Keys::terminalName);
    AlertSink::toast(QStringLiteral("Set terminal successful"), 3000, AlertSink::ToastPosition::center);
    out.result = Registered::named;
    out.name = got;
    if (self && _attached) {
      _name = got;
      emit changed();
    }
  }
  co_return out;
}

QCoro::Task<bool> TerminalService::setTerminalName(QString name) { co_return co_await DataApi().setTerminalName(name); }

QCoro::Task<QList<Json>> TerminalService::getPosIds() { co_return co_await DataApi().getTerminals(); }

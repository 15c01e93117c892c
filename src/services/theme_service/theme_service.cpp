/*
 * Fetches the tablet's theme setting over HTTP, publishes it as an AsyncValue and derives the
 * tablet colour from it. The constructor starts the first fetch and ready() waits for its result.
 * setThemeSetting waits for ready() before it fetches again, so the first answer cannot overwrite
 * a later one. A failed fetch is published as data without a setting, not as an error.
 */
#include "services/theme_service/theme_service.h"
#include "utils/json_text.h"

#include <QPointer>
#include <QCoro/QCoroSignal>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/http_client.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/log_categories.h"

void ThemeService::defineProvider() {
  Providers::define(kProviderName, [] { return std::make_shared<ThemeService>(); });
}

QString ThemeService::sorvelCompanyId() { return LocalStorage::sorvelCompanyId(); }

// The empty test matters: without it, a terminal with neither id stored would compare equal and
// count as branded.
bool ThemeService::isBrandedTablet() {
  const QString branded = sorvelCompanyId();
  return !branded.isEmpty() && LocalStorage::companyId() == branded;
}

// Members are built in declaration order, so _baseUrl is set before the options of _client read
// it; swapping the two in the header would break that.
ThemeService::ThemeService(QString baseUrl, QObject* parent)
    : StateHolder(parent),
      _baseUrl(baseUrl.isEmpty() ? FlavorUtils::getOstrelBaseUrl() : std::move(baseUrl)),
      _client(HttpClient::create(HttpOptions{
          .storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = _baseUrl})) {
  spawn(_build(), this);
}

ThemeService::~ThemeService() = default;

QCoro::Task<> ThemeService::_build() {
  QPointer<ThemeService> self(this);
  std::optional<ThemeSetting> setting = co_await getThemeSetting();
  if (!self) co_return;
  // Copied first, because the next line moves `setting` away.
  _last = setting;
  _state = State::data(std::move(setting));
  emit changed();
}

QCoro::Task<> ThemeService::ready() {
  // The state is tested again after each changed(), and self is tested before it so that a
  // destroyed service is not read.
  QPointer<ThemeService> self(this);
  while (self && _state.isLoading()) co_await qCoro(this, &StateHolder::changed);
}

QCoro::Task<std::optional<ThemeSetting>> ThemeService::getThemeSetting() {
  const QString companyId = LocalStorage::companyId();
  const QString branchId = LocalStorage::branchId();
  if (companyId.isEmpty() || branchId.isEmpty()) co_return std::nullopt;

  QPointer<ThemeService> self(this);
  QString failure;
  std::optional<ThemeSetting> result;
  try {
    HttpRequest request = HttpRequest::make("GET", "/ostrel-service/theme-setting/" + pathSegment(branchId));
    request.header("company_id", companyId.toUtf8());
    request.timeouts(kDeadlineMs, kDeadlineMs);
    // The client stays with this step, so the answer is read even when the service is gone.
    const std::shared_ptr<HttpClient> client = _client;
    const HttpResponse response = co_await client->send(std::move(request));
    if (!self) co_return std::nullopt;
    const QByteArray& body = response.body;
    const Json doc = parseJsonTextOrDiscarded(body.constData(), body.constData() + body.size());
    // The order matters: on a const Json the lookup by key is defined only once contains() has
    // found the key. An answer such as {"data": null} is treated as a failure too.
    if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_object())
      throw std::runtime_error("answer without an object under data");
    result = ThemeSetting::fromJson(doc["data"]);
  } catch (const std::exception& e) {
    // Only noted here; the report follows the self test below, so a failure after the service is
    // gone is neither logged nor reported.
    failure = e.what();
  }
  if (!self) co_return std::nullopt;  // gone while the request ran: nobody waits for the setting
  if (!failure.isEmpty()) {
    qCWarning(lcServices).noquote() << "theme setting fetch failed:" << failure;
    spawn(FirebaseCrashlyticsUtils::recordError("Get Tablet Mode Setting Failed - companyId: " + companyId +
                                                ", branchId: " + branchId),
          nullptr);
    co_return std::nullopt;
  }
  co_return result;
}

QCoro::Task<> ThemeService::setThemeSetting() {
  QPointer<ThemeService> self(this);
  co_await ready();
  if (!self) co_return;
  std::optional<ThemeSetting> setting = co_await getThemeSetting();
  if (!self) co_return;
  _last = setting;
  _state = State::data(std::move(setting));
  emit changed();
}

quint32 ThemeService::getTabletThemeColor() const {
  // Tested before the setting, so a fetched colour cannot replace the branded one.
  if (isBrandedTablet()) return kSorvelTabletColor;
  try {
    // Without a value in _state the colour comes from _last. No setting, a setting without a
    // tablet colour, or a standard exception while reading it gives the default colour.
    const std::optional<ThemeSetting> setting = _state.hasValue() ? _state.value() : _last;
    const std::optional<ColorValue> color = setting ? setting->tabletColor() : std::nullopt;
    return color ? color->toArgb32() : kDefaultTabletColor;
  } catch (const std::exception&) {
    return kDefaultTabletColor;
  }
}

#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>

#include "models/setting/theme_setting.h"
#include "utils/async/async_value.h"
#include "utils/async/state_holder.h"

class HttpClient;

// The tablet's theme setting from the Ostrel service, and the tablet colour from it.
class ThemeService : public StateHolder {
  Q_OBJECT
 public:
  static constexpr const char* kProviderName = "themeServiceProvider";
  static constexpr quint32 kDefaultTabletColor = 0xFF43B0B1;
  static constexpr quint32 kSorvelTabletColor = 0xFFAF0D21;
  // The whole fetch is aborted after this long (on the Clock).
  static constexpr int kDeadlineMs = 30000;
  static void defineProvider();

  // The Ostrel base address (FlavorUtils::getOstrelBaseUrl unless given).
  explicit ThemeService(QString baseUrl = {}, QObject* parent = nullptr);
  ~ThemeService() override;

  using State = AsyncValue<std::optional<ThemeSetting>>;
  const State& state() const { return _state; }
  // Completes when the first fetch has settled.
  QCoro::Task<> ready();

  // GET <base>/ostrel-service/theme-setting/<branchId> with "company_id";
  // absent (and reported) on any failure, absent without a request when
  // "companyId" or "branchId" is empty.
  QCoro::Task<std::optional<ThemeSetting>> getThemeSetting();
  // Fetches again and publishes what comes back.
  QCoro::Task<> setThemeSetting();
  quint32 getTabletThemeColor() const;

  // The company id of the branded client: the stored setting "sorvelCompanyId" (empty: none).
  static QString sorvelCompanyId();
  // Whether this terminal's company is the branded client's: its tablet is the branded tablet,
  // in the branded colours.
  static bool isBrandedTablet();

 private:
  QCoro::Task<> _build();
  QString _baseUrl;
  std::shared_ptr<HttpClient> _client;  // the Ostrel service, 2xx only
  State _state;
  std::optional<ThemeSetting> _last;  // the earlier value while loading again
};

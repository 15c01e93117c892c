#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/app_theme.h"

// The store settings the themes read from the store data.
struct StoreLookSettings {
  bool hasData = false;                   // false while no store data is loaded
  std::optional<QString> secondLanguage;  // PosDisplaySetting::secondLanguage
  std::optional<QString> themeColor;      // PosOtherSetting::themeColor
};

class ThemeUtils {
 public:
  // The landscape theme (and the customer window's): the base theme in the
  // brand colours of the given text, or of the store's theme colour.
  static AppTheme getPosTheme(std::optional<QString> colorText = std::nullopt);
  // The hand-held's fixed light theme: primary #71C9CA with its light and dark shades, the
  // scheme's secondary #137391 and tertiary #9BD0D1 (the header items), page #F5FCFC.
  static AppTheme getHandposTheme();
  // The table-side tablet's theme from its colour C (ThemeService::getTabletThemeColor) and the
  // setting's own tablet text: CronosPro on the branded red #AF0D21, else Roboto; primary C; light
  // primary #FFD6D6 for the text "#B82A23" or the branded red, else #D1EAEA; dark #056584; the
  // text selection of themeData(); scheme primary C, secondary #DF3632, container #F0F8F8.
  // Without a setting (loading, failed or absent) it is themeData().
  static AppTheme getTabletTheme(bool hasSetting, quint32 color, const std::optional<QString>& tabletText);
  // The shades of the tablet's primary swatch: C with alpha round(opacity × 255), halves up, for
  // the opacities 0.1 … 1.0 of the shades 50 … 900.
  static QList<quint32> tabletSwatch(quint32 color);
  // The self-order kiosk: the hand-held's colours on white panels over a light page.
  static AppTheme getKioskTheme();
  // "Roboto", or "YaHei"/"JhengHei" while the second language "zh-Hans"/"zh-Hant" is current.
  static QString getLanguageFontFamily();
  // The same for a language id (1 English, 2 the store's second language).
  static QString languageFontFamily(qint64 languageId);

  // Where the store data's settings come from; the store-data service installs it.
  using StoreSource = std::function<StoreLookSettings()>;
  static void setStoreSource(StoreSource source);
  static StoreLookSettings storeSettings();
};

// The fixed theme of the kiosk and the table-side tablet.
const AppTheme& themeData();

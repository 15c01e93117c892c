/*
 * Builds the themes of the landscape screens, the hand-held, the tablet and the kiosk from fixed
 * ARGB colours. The store's choices arrive through the function installed by setStoreSource;
 * before that, or when it throws a standard exception, empty settings are used and the font falls
 * back to Roboto. The store's theme colour affects getPosTheme only, while the hand-held and kiosk
 * themes take just their font from the store. The tablet's theme starts from the shared
 * themeData().
 */
#include "services/theme_service/theme_utils.h"

#include "local_storage/local_storage.h"
#include "utils/log_categories.h"

namespace {
// Made at first use, so setStoreSource can run during static start-up without meeting an unbuilt
// object.
ThemeUtils::StoreSource& _source() {
  static ThemeUtils::StoreSource source;
  return source;
}

// The table below fills these fields by position, so their order here must match the order in its
// rows.
struct BrandRow {
  const char* text;
  quint32 primary, light, dark, secondary, tertiary, schemePrimary, surfaceContainer;
};

// Choosing "#6CBEBF" is not quite the same as choosing nothing: its row sets the scheme's
// secondary to 0xFF6CBEBF, where the base theme has 0xFF137391.
constexpr BrandRow kBrands[] = {
    {"#75B691", 0xFF75B691, 0xFFDBEDE3, 0xFF20543C, 0xFF75B691, 0xFFB2EBCB, 0xFF75B691, 0xFFE7F8EE},
    {"#89B333", 0xFF89B333, 0xFFE0ECCC, 0xFF03561D, 0xFF89B333, 0xFFD2EF97, 0xFF89B333, 0xFFF2F9EF},
    {"#6CBEBF", 0xFF6CBEBF, 0xFFE9F5F5, 0xFF137391, 0xFF6CBEBF, 0xFF9BD0D1, 0xFF6CBEBF, 0xFFEBF4F4},
    {"#2E4371", 0xFF2E4371, 0xFFCBCFDB, 0xFF0D0E47, 0xFF2E4371, 0xFF829DDA, 0xFF2E4371, 0xFFE9EEFA},
    {"#E592A8", 0xFFE592A8, 0xFFFCF3F6, 0xFFA02C50, 0xFFE592A8, 0xFFFFD2DE, 0xFFE592A8, 0xFFFCEFF3},
    {"#4A4A4A", 0xFF4A4A4A, 0xFFFCF3F6, 0xFF000000, 0xFF545454, 0xFFD2D2D2, 0xFF4A4A4A, 0xFFF1F1F1},
};
}  // namespace

void ThemeUtils::setStoreSource(StoreSource source) { _source() = std::move(source); }

StoreLookSettings ThemeUtils::storeSettings() {
  // Calling an empty std::function throws, so this test keeps a source not yet installed from
  // being logged as a read failure.
  if (!_source()) return {};
  try {
    return _source()();
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "theme: store settings do not read:" << e.what();
    return {};
  }
}

QString ThemeUtils::getLanguageFontFamily() { return languageFontFamily(LocalStorage::currentLanguage()); }

QString ThemeUtils::languageFontFamily(qint64 languageId) {
  // Answered before the store is asked, so this language needs no store data. Other ids follow the
  // second language: "zh-Hans" gives "YaHei", and a language not listed below gives "Roboto".
  if (languageId == 1) return "Roboto";
  const StoreLookSettings store = storeSettings();
  if (!store.hasData || !store.secondLanguage) return "Roboto";
  if (*store.secondLanguage == "zh-Hans") return "YaHei";
  if (*store.secondLanguage == "zh-Hant") return "JhengHei";
  return "Roboto";
}

AppTheme ThemeUtils::getPosTheme(std::optional<QString> colorText) {
  AppTheme theme;
  theme.fontFamily = getLanguageFontFamily();
  theme.primaryColor = 0xFF6CBEBF;
  theme.primaryColorLight = 0xFFE9F5F5;
  theme.primaryColorDark = 0xFF137391;
  theme.cursorColor = 0xFF8A8A8A;
  theme.selectionColor = 0xFF4A4A4A;
  theme.selectionHandleColor = 0xFF6CBEBF;
  theme.dialogBackgroundColor = 0xFFFFFFFF;
  theme.scaffoldBackgroundColor = 0xFFFFFFFF;
  theme.colorScheme.secondary = 0xFF137391;
  theme.colorScheme.tertiary = 0xFF9BD0D1;
  theme.colorScheme.primary = 0xFF6CBEBF;
  theme.colorScheme.surfaceContainer = 0xFFEBF4F4;

  // A text passed in wins over the store's colour. The comparison is exact, so "#75b691" in lower
  // case matches no row and keeps the base colours.
  if (!colorText) colorText = storeSettings().themeColor;
  if (!colorText) return theme;
  for (const BrandRow& row : kBrands) {
    if (*colorText != QLatin1String(row.text)) continue;
    theme.primaryColor = row.primary;
    theme.primaryColorLight = row.light;
    theme.primaryColorDark = row.dark;
    theme.colorScheme.secondary = row.secondary;
    theme.colorScheme.tertiary = row.tertiary;
    theme.colorScheme.primary = row.schemePrimary;
    theme.colorScheme.surfaceContainer = row.surfaceContainer;
    break;
  }
  return theme;
}

AppTheme ThemeUtils::getHandposTheme() {
  AppTheme theme;
  theme.fontFamily = getLanguageFontFamily();
  theme.primaryColor = 0xFF71C9CA;
  theme.primaryColorLight = 0xFFE9F5F5;
  theme.primaryColorDark = 0xFF011B56;
  theme.cursorColor = 0xFF8A8A8A;
  theme.selectionColor = 0xFF4A4A4A;
  theme.selectionHandleColor = 0xFF6CBEBF;
  theme.dialogBackgroundColor = 0xFFFFFFFF;
  theme.scaffoldBackgroundColor = 0xFFF5FCFC;
  theme.pageBackgroundColor = 0xFFF5FCFC;
  theme.secondaryTextColor = 0xFF4A4A4A;
  theme.mutedTextColor = 0xFF4A5568;
  theme.colorScheme.primary = 0xFF71C9CA;
  theme.colorScheme.secondary = 0xFF137391;
  theme.colorScheme.tertiary = 0xFF9BD0D1;
  theme.colorScheme.surfaceContainer = 0xFFEBF4F4;
  return theme;
}

AppTheme ThemeUtils::getTabletTheme(bool hasSetting, quint32 color, const std::optional<QString>& tabletText) {
  if (!hasSetting) return themeData();
  // The same value as ThemeService::kSorvelTabletColor. The two must change together, or the
  // branded tablet loses its font and light shade here.
  constexpr quint32 brandedRed = 0xFFAF0D21;
  // A copy, because themeData() returns a shared constant. Fields not set below keep its values,
  // such as the scheme's background.
  AppTheme theme = themeData();
  theme.fontFamily = color == brandedRed ? QStringLiteral("CronosPro") : QStringLiteral("Roboto");
  theme.primaryColor = color;
  theme.primaryColorLight = (tabletText && *tabletText == QLatin1String("#B82A23")) || color == brandedRed ? 0xFFFFD6D6 : 0xFFD1EAEA;
  theme.primaryColorDark = 0xFF056584;
  theme.cursorColor = 0xFF8A8A8A;
  theme.selectionColor = 0xFF4A4A4A;
  theme.selectionHandleColor = 0xFF2E4371;
  theme.colorScheme.primary = color;
  theme.colorScheme.secondary = 0xFFDF3632;
  theme.colorScheme.primaryContainer = 0xFFF0F8F8;
  return theme;
}

QList<quint32> ThemeUtils::tabletSwatch(quint32 color) {
  QList<quint32> shades;
  // Tenth 1 gives 520 / 20 = 26 (25.5 rounded up), tenth 5 gives 2560 / 20 = 128, and tenth 10
  // gives 5110 / 20 = 255, fully opaque.
  for (int tenth = 1; tenth <= 10; ++tenth) {
    // Whole tenths times 255, rounded half up without a floating step: (tenth * 255 * 2 + 10) / 20.
    const quint32 alpha = quint32((tenth * 255 * 2 + 10) / 20);
    // The mask drops the colour's own alpha before the new one is set: 0xFFAF0D21 at tenth 1
    // becomes 0x1AAF0D21.
    shades.append((alpha << 24) | (color & 0x00FFFFFFu));
  }
  return shades;
}

AppTheme ThemeUtils::getKioskTheme() {
  // Starts from the hand-held theme, so a change of its colours or font reaches the kiosk too,
  // apart from the two backgrounds set here.
  AppTheme theme = getHandposTheme();
  theme.scaffoldBackgroundColor = 0xFFFFFFFF;
  theme.pageBackgroundColor = 0xFFF5FCFC;
  return theme;
}

const AppTheme& themeData() {
  // The lambda runs once, at the first call; later calls return a reference to the same object,
  // which lives until the program ends.
  static const AppTheme theme = [] {
    AppTheme t;
    t.fontFamily = "Roboto";
    t.primaryColor = 0xFF6CBEBF;
    t.primaryColorLight = 0xFFE2F2F2;
    t.primaryColorDark = 0xFF056584;
    t.cursorColor = 0xFF8A8A8A;
    t.selectionColor = 0xFF4A4A4A;
    t.selectionHandleColor = 0xFF2E4371;
    t.colorScheme.primary = 0xFF6CBEBF;
    t.colorScheme.background = 0xFFF3F5F5;
    t.colorScheme.secondary = 0xFF2389A9;
    t.colorScheme.primaryContainer = 0xFFF0F8F8;
    return t;
  }();
  return theme;
}

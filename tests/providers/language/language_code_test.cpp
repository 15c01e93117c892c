/*
 * The tests cover the holder of the current language number and the helpers that turn a locale or
 * a display setting into names, codes and button widths. The holder takes its first state from the
 * stored preference and later changes only in memory. The helpers come in two forms: one is given
 * the locale or setting, the other reads it from the store data and the installed locale source,
 * which are shared and so have to be reset around a test.
 */
#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "providers/language/language_code.h"
#include "providers/language/language_utils.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "utils/async/providers.h"
#include "utils/temp_store_test_base.h"

namespace {

class LanguageCodeTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    reopen();
    Providers::reset();
    LanguageCode::defineProvider();
  }
  void TearDown() override {
    // The renewer captures a test's local variables by reference, so it is removed before another
    // test could trigger it.
    LanguageCode::setRefreshKeyRenewer(nullptr);
    Providers::reset();
    TempStoreTestBase::TearDown();
  }
};

TEST_F(LanguageCodeTest, StartsInEnglishWhenNothingIsStored) { EXPECT_EQ(LanguageCode::read()->state(), 1); }

TEST_F(LanguageCodeTest, StartsFromThePreferenceAndSwitchesAfterRenewingTheKey) {
  // The preference has to be stored before the first read, because that read builds the holder
  // from it.
  EXPECT_TRUE(LocalStorage::setCurrentLanguage(2));
  const auto code = LanguageCode::read();
  EXPECT_EQ(code->state(), 2);

  QList<QString> events;
  // Both callbacks note the state they see. "key 2" followed by "state 1" proves that the key is
  // renewed while the old language is still set, and that watchers hear of the change afterwards.
  LanguageCode::setRefreshKeyRenewer([&] { events.append(QStringLiteral("key %1").arg(code->state())); });
  auto watch = Providers::watch(LanguageCode::providerName, nullptr,
                                [&] { events.append(QStringLiteral("state %1").arg(code->state())); });
  code->setLanguageCode(1);
  EXPECT_EQ(code->state(), 1);
  EXPECT_EQ(events, (QList<QString>{"key 2", "state 1"}));
  EXPECT_EQ(LocalStorage::currentLanguage(), 2);  // the preference is the caller's to store
}

TEST(LanguageUtils, SecondLanguageNamesAndCodes) {
  // No setting and an unsupported one such as fr-FR share the same fallback name.
  EXPECT_EQ(LanguageUtils::getSecondLanguage(std::nullopt), QString::fromUtf8("繁體"));
  EXPECT_EQ(LanguageUtils::getSecondLanguage(QString("zh-Hans")), QString::fromUtf8("简体"));
  EXPECT_EQ(LanguageUtils::getSecondLanguage(QString("es-MX")), QString::fromUtf8("Español"));
  EXPECT_EQ(LanguageUtils::getSecondLanguage(QString("fr-FR")), QString::fromUtf8("繁體"));

  // A locale with an underscore is cut to its language part, so zh_CH gives zh, while a tag with a
  // hyphen is kept whole because zh-Hans and zh-Hant must stay apart.
  for (const auto& [locale, code] : {std::pair{"en_US", "en"}, std::pair{"zh_CH", "zh"},
                                     std::pair{"zh-Hans", "zh-Hans"}, std::pair{"zh-Hant", "zh-Hant"},
                                     std::pair{"es-MX", "es-MX"}}) {
    EXPECT_EQ(LanguageUtils::getCurrentLanguageCode(locale), code) << locale;
  }
  // With the same 0.5, Spanish gets 230 and English 150.
  EXPECT_EQ(LanguageUtils::getTabletHeaderButtonWidth("es-MX", 0.5), 230);
  EXPECT_EQ(LanguageUtils::getTabletHeaderButtonWidth("en_US", 0.5), 150);
}

// The second language comes from the display setting of the store data in use, the language
// code from the locale the translations run under.
TEST(LanguageUtils, ReadTheStoreDataAndTheCurrentLocale) {
  DataService::resetForTesting();
  LanguageUtils::setLocaleSource({});
  EXPECT_EQ(LanguageUtils::getSecondLanguage(), QString::fromUtf8("繁體"));  // no store data yet
  EXPECT_EQ(LanguageUtils::getCurrentLanguageCode(), "en");                 // no translations yet

  auto data = std::make_shared<Data>();
  DataService::setStoreData(data);
  EXPECT_EQ(LanguageUtils::getSecondLanguage(), QString::fromUtf8("繁體"));  // no display setting
  data = std::make_shared<Data>();
  data->posDisplaySetting = PosDisplaySetting{};
  data->posDisplaySetting->secondLanguage = QStringLiteral("es-MX");
  DataService::setStoreData(data);
  EXPECT_EQ(LanguageUtils::getSecondLanguage(), QString::fromUtf8("Español"));

  // The source is called at each lookup, so changing this variable is enough to change the code
  // and the width, with no second setLocaleSource.
  QString locale = QStringLiteral("es-MX");
  LanguageUtils::setLocaleSource([&] { return locale; });
  EXPECT_EQ(LanguageUtils::getCurrentLanguageCode(), "es-MX");
  EXPECT_EQ(LanguageUtils::getTabletHeaderButtonWidth(0.5), 230);
  locale = QStringLiteral("zh_CH");
  EXPECT_EQ(LanguageUtils::getCurrentLanguageCode(), "zh");
  EXPECT_EQ(LanguageUtils::getTabletHeaderButtonWidth(0.5), 150);

  // The source refers to a local variable and must be removed before the function ends. The checks
  // above are EXPECTs, which do not return early, so a failed one still leads here.
  LanguageUtils::setLocaleSource({});
  DataService::resetForTesting();
}

}  // namespace

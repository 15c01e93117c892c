#include "ui/runtime/translations.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "constants/order_constants.h"
#include "constants/payment_constants.h"
#include "models/floor_section/floor_section_table.h"
#include "models/setting/pos_home_setting.h"
#include "platform/asset_paths.h"
#include "utils/json.h"

namespace {

// A folder of translation tables written by the test.
struct TableFolder {
  QTemporaryDir dir;
  void write(const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QString path() const { return dir.path(); }
};

TEST(Translations, CurrentLocaleThenFallbackThenKey) {
  Translations t;
  ASSERT_TRUE(t.loadTable("en_US", R"({"enter": "Enter", "kiosk": {"youThere": "Are you still there?"},
                                        "hello": "Hello {name}, table {table}"})"));
  ASSERT_TRUE(t.loadTable("es-MX", R"({"enter": "Entrar"})"));
  ASSERT_TRUE(t.setLocale("es-MX"));
  EXPECT_EQ(t.text("enter"), "Entrar");
  EXPECT_EQ(t.text("kiosk.youThere"), "Are you still there?");
  EXPECT_EQ(t.text("missing.key"), "missing.key");
  EXPECT_EQ(t.text("hello", {{"name", "Ana"}, {"table", 12}}), "Hello Ana, table 12");
  EXPECT_FALSE(t.setLocale("fr_FR"));
  EXPECT_EQ(t.locale(), "es-MX");
}

TEST(Translations, LocaleSwitchIsAnnounced) {
  Translations t;
  QSignalSpy spy(&t, &Translations::localeChanged);
  t.setLocale("zh-Hant");
  t.setLocale("zh-Hant");
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "zh-Hant");
}

TEST(Translations, ShippedTablesHaveEveryFallbackKey) {
  Translations t;
  ASSERT_TRUE(t.load()) << t.loadErrors().join("; ").toStdString();
  EXPECT_TRUE(t.loadErrors().isEmpty());
  const QStringList keys = t.keys(Translations::kFallbackLocale);
  ASSERT_GT(keys.size(), 50);
  for (const QString& locale : Translations::supportedLocales()) {
    EXPECT_EQ(t.keys(locale).size(), keys.size()) << locale.toStdString();
    for (const QString& key : keys) {
      EXPECT_TRUE(t.contains(key, locale)) << key.toStdString() << " in " << locale.toStdString();
    }
  }
  t.setLocale("zh-Hans");
  EXPECT_NE(t.text("passcode"), "Passcode");
}

// A key written twice in one table (two branches adding the same key) leaves one of the two
// texts to chance: every object of every shipped table names each key once.
TEST(Translations, NoShippedTableNamesAKeyTwice) {
  const QDir dir(AssetPaths::path("i18n"));
  for (const QString& locale : Translations::supportedLocales()) {
    SCOPED_TRACE(locale.toStdString());
    QFile file(dir.filePath(locale + ".json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    std::vector<std::set<std::string>> open;  // the keys of each object being read
    QStringList twice;
    const nlohmann::json whole = nlohmann::json::parse(text, [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
      using E = nlohmann::json::parse_event_t;
      if (event == E::object_start) open.emplace_back();
      else if (event == E::object_end) open.pop_back();
      else if (event == E::key && !open.back().insert(parsed.get<std::string>()).second)
        twice.append(QString::fromStdString(parsed.get<std::string>()));
      return true;
    });
    EXPECT_TRUE(whole.is_object());
    EXPECT_TRUE(twice.isEmpty()) << twice.join(", ").toStdString();
  }
}

// Keys the screens ask for are in every table, and a table-side "Dine In" and a counter "Stay"
// read apart in every language.
TEST(Translations, EveryLanguageHasTheScreensKeysAndTellsDineInFromStay) {
  Translations t;
  ASSERT_TRUE(t.load()) << t.loadErrors().join("; ").toStdString();
  for (const QString& locale : Translations::supportedLocales()) {
    SCOPED_TRACE(locale.toStdString());
    ASSERT_TRUE(t.setLocale(locale));
    for (const char* key : {"splitBy", "ccTransactionPage.notice", "ccTransactionPage.batchSuccess",
                            "ccTransactionPage.batchFailed", "numberGuest", "notice"}) {
      EXPECT_TRUE(t.contains(key, locale)) << key;
      EXPECT_NE(t.text(key), QString::fromLatin1(key));
    }
    EXPECT_NE(t.text("stay"), t.text("dineIn"));
    EXPECT_EQ(t.text("dinein"), t.text("dineIn"));
  }
}

// Every label key that the records and constants below the UI ask for is in the tables, so no
// screen shows a bare key.
TEST(Translations, LabelsOfTheLowerLayersAreTranslated) {
  Translations& shipped = Translations::instance();
  ASSERT_TRUE(shipped.load());
  const QString before = shipped.locale();
  shipped.setLocale("en_US");
  struct Case {
    QString label;
    QString key;
  };
  QList<Case> cases;
  for (const char* type : {"delivery", "pickup", "to go", "bar", "stay", "sale"}) {
    cases.append({OrderConstants::translateOrderType(type, false), type});
  }
  cases.append({OrderConstants::translateOrderType("stay", true), "stay at a table"});
  for (const char* status : {"open", "paid", "void", "combined", "deposit"}) {
    cases.append({OrderConstants::translateOrderStatus(status), status});
  }
  for (const char* status : {"inprogress", "allactive", "scheduled", "ready"}) {
    cases.append({OrderConstants::translateOriginStatus(status), status});
  }
  for (qint64 id = 1; id <= 12; ++id) {
    cases.append({PaymentConstants::getTranslate(id), "payment type " + QString::number(id)});
  }
  for (qint64 typeId = 0; typeId <= 11; ++typeId) {
    const QString key = PosHomeSetting{.typeId = typeId}.labelKey();
    cases.append({i18n(key), key});
  }
  for (const QString& status : FloorSectionTable::legendStatuses()) {
    const QString key = FloorSectionTable::statusTranslationKey(status);
    cases.append({i18n(key), key});
  }
  for (const char* key : {"unit.ptn", "assignSeat", "delaySend", "restaurantDelivery", "choose",
                          "chooseUpTo", "chooseAtLeast", "pos.paymentPage.printingReceipt",
                          "pos.paymentPage.completePaymentOnDevice"}) {
    cases.append({i18n(key), key});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.label));
    EXPECT_FALSE(c.label.isEmpty()) << c.key.toStdString();
    EXPECT_FALSE(shipped.contains(c.label)) << c.key.toStdString() << " shows its bare key " << c.label.toStdString();
  }
  EXPECT_EQ(OrderConstants::translateOrderType("stay", true), "Dine In");
  shipped.setLocale("zh-Hant");
  EXPECT_EQ(OrderConstants::translateOrderType("to go", false), QString::fromUtf8("外帶"));
  shipped.setLocale(before);
}

TEST(Translations, NamedArgumentsAreReplacedOnce) {
  Translations t;
  ASSERT_TRUE(t.loadTable("en_US", R"({"seat": "{guest} at {table}", "odd": "{a}{b} {missing} {a"})"));
  // A value that itself looks like a placeholder is shown as given.
  EXPECT_EQ(t.text("seat", {{"guest", "{table}"}, {"table", "T5"}}), "{table} at T5");
  EXPECT_EQ(t.text("odd", {{"a", 1}, {"b", "x"}}), "1x {missing} {a");
  EXPECT_EQ(t.text("seat"), "{guest} at {table}");
}

TEST(Translations, BrokenTableIsReportedAndTheOthersStillWork) {
  TableFolder dir;
  const auto write = [&](const QString& name, const QByteArray& text) { dir.write(name, text); };
  write("en_US.json", R"({"enter": "Enter"})");
  write("zh_CH.json", "{ not json");
  Translations t;
  EXPECT_TRUE(t.load(dir.path()));
  EXPECT_EQ(t.loadErrors().size(), 4);  // one broken, three missing
  t.setLocale("zh_CH");
  EXPECT_EQ(t.text("enter"), "Enter");

  write("en_US.json", "[]");
  Translations broken;
  EXPECT_FALSE(broken.load(dir.path()));
}

// At start only the fallback table is read; another is read when its locale is chosen or asked
// about, its failure reported then, and what was chosen before a load is read with it.
TEST(Translations, TablesReadAsNeededAreReadWhenFirstChosen) {
  TableFolder dir;
  const auto write = [&](const QString& name, const QByteArray& text) { dir.write(name, text); };
  write("en_US.json", R"({"enter": "Enter", "back": "Back"})");
  write("zh_CH.json", "{ not json");
  Translations t;
  ASSERT_TRUE(t.load(dir.path(), Translations::Reading::AsNeeded));
  EXPECT_TRUE(t.loadErrors().isEmpty()) << "nothing but the fallback was read";
  // Written after the load: read when chosen, not before.
  write("es-MX.json", R"({"enter": "Entrar", "nested": {"key": 3}})");
  ASSERT_TRUE(t.setLocale("es-MX"));
  EXPECT_EQ(t.text("enter"), "Entrar");
  EXPECT_EQ(t.text("nested.key"), "3");
  EXPECT_EQ(t.text("back"), "Back");
  EXPECT_TRUE(t.loadErrors().isEmpty());
  // A broken table: reported once, its locale on the fallback's texts.
  ASSERT_TRUE(t.setLocale("zh_CH"));
  EXPECT_EQ(t.text("enter"), "Enter");
  EXPECT_FALSE(t.contains("enter", "zh_CH"));
  t.setLocale("es-MX");
  t.setLocale("zh_CH");
  EXPECT_EQ(t.loadErrors().size(), 1);
  // Asked about without being chosen: read then (a missing file).
  EXPECT_TRUE(t.keys("zh-Hant").isEmpty());
  EXPECT_EQ(t.loadErrors().size(), 2);

  // A locale chosen before the load is read with the fallback.
  Translations chosen;
  ASSERT_TRUE(chosen.setLocale("es-MX"));
  ASSERT_TRUE(chosen.load(dir.path(), Translations::Reading::AsNeeded));
  EXPECT_EQ(chosen.text("enter"), "Entrar");
}

}  // namespace

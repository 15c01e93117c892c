#include "ui/runtime/translations.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
  const QStringList keys{"reloadingPOS", "passcode", "enter", "noPermission"};
  for (const QString& key : keys) {
    for (const QString& locale : Translations::supportedLocales())
      EXPECT_TRUE(t.contains(key, locale)) << key.toStdString() << " in " << locale.toStdString();
  }
  t.setLocale("zh-Hans");
  EXPECT_NE(t.text("passcode"), "Passcode");
}

TEST(Translations, BrokenTableIsReportedAndTheOthersStillWork) {
  QTemporaryDir dir;
  auto write = [&](const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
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

}  // namespace

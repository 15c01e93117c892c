// The branded pages' language drop-down by taps on the membership page's top bar: the label,
// the two rows of its list, the check mark and the switch of the translations.
#include "ui/front_ends/tablet/widgets/language_dropdown/language_dropdown.h"

#include "ui/front_ends/tablet/sorvel_pages/vq_test_base.h"

namespace {

using tablet::LanguageDropdown;

// The page tests serve a store with a given second language, bind a table, open the membership
// page and click the drop-down, then tap rows of the dialog, which are found by object names
// ending in the row's visible words. A choice is judged in several places: the shared Translations
// instance, LanguageCode, the drop-down's label and the row holding the mark. The locale belongs
// to the process, not to a page, so both page tests set their starting locale before they open the
// list.
class LanguageDropdownTest : public VqTest {
 protected:
  LanguageDropdown* dropdown() const { return shown<LanguageDropdown>("LanguageDropdown"); }
  // The row the check mark stands in.
  static QString checkedRow(QWidget* list) {
    // The answer is cut from the name of the mark's direct parent: a mark inside
    // "LanguageDialogRow-Español" gives "Español". Without a mark or a parent the result is empty,
    // so a missing mark fails the comparison.
    auto* mark = list->findChild<QWidget*>("LanguageDialogCheck");
    return mark && mark->parentWidget() ? mark->parentWidget()->objectName().mid(QStringLiteral("LanguageDialogRow-").size())
                                        : QString();
  }
};

TEST_F(LanguageDropdownTest, WithoutStoreDataTheSecondLanguageIsTraditionalChinese) {
  // The fallback can only be seen while no store data is loaded, so the test stops here if some
  // is.
  ASSERT_EQ(DataService::storeData(), nullptr);
  EXPECT_EQ(tablet::VqLanguage::secondLanguageCode(), "zh-Hant");
  EXPECT_TRUE(tablet::VqLanguage::select(QString::fromUtf8("中文")));
  EXPECT_EQ(Translations::instance().locale(), "zh-Hant");
  // A name that is not on offer is refused, and the locale stays at the zh-Hant chosen just
  // before.
  EXPECT_FALSE(tablet::VqLanguage::select("Français"));
  EXPECT_EQ(Translations::instance().locale(), "zh-Hant");
}

TEST_F(LanguageDropdownTest, TheListOffersEnglishAndTheBranchsSecondLanguageAndAChoiceSwitches) {
  // The last row starts in a language this store does not offer. The label follows the locale and
  // reads "ES", but the list has no Spanish row, so the mark stands on the second row, 中文.
  const struct {
    const char* second;
    const char* startLocale;
    const char* label;    // before
    const char* offered;  // the second row
    const char* checked;  // before
    const char* locale;   // after choosing the second row
    const char* labelAfter;
  } rows[] = {
      {"es-MX", "en_US", "EN", "Español", "English", "es-MX", "ES"},
      {"zh-Hans", "en_US", "EN", "中文", "English", "zh-Hans", "中文"},
      {"zh-Hant", "en_US", "EN", "中文", "English", "zh-Hant", "中文"},
      {"zh-Hans", "es-MX", "ES", "中文", "中文", "zh-Hans", "中文"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.second) + " from " + row.startLocale);
    serveStore(true, QString::fromLatin1(row.second));
    bindTable("T5");
    openMembership(2);
    Translations::instance().setLocale(QString::fromLatin1(row.startLocale));
    // A page built now builds a new drop-down with a fresh label.
    nav()->pushRoute(tablet::TabletOrderRouter::vqMembership(2));
    ASSERT_TRUE(waitFor([&] { return nav()->stack().size() == 3 && dropdown(); }));
    QTest::qWait(20);
    LanguageDropdown* box = nullptr;
    // The search is limited to the top page, because the membership page opened earlier is still
    // on the stack and may have a drop-down of its own.
    for (auto* d : nav()->topPage()->widget()->findChildren<LanguageDropdown*>()) box = d;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->label(), QString::fromUtf8(row.label));
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    tablet::LanguageDialog* list = nullptr;
    ASSERT_TRUE(waitFor([&] { return (list = shown<tablet::LanguageDialog>("LanguageDialog")) != nullptr; }));
    EXPECT_NE(list->findChild<QWidget*>("LanguageDialogRow-English"), nullptr);
    const QString second = QStringLiteral("LanguageDialogRow-") + QString::fromUtf8(row.offered);
    ASSERT_NE(list->findChild<QWidget*>(second), nullptr);
    EXPECT_EQ(checkedRow(list), QString::fromUtf8(row.checked));
    screenshot(window.get(), "vq_language_dialog");
    tap(list, second);
    EXPECT_EQ(Translations::instance().locale(), row.locale);
    // The code tells first from second language, not which one it is: es-MX, zh-Hans and zh-Hant
    // all give 2, and English gives 1.
    EXPECT_EQ(LanguageCode::current(), 2);
    EXPECT_EQ(box->label(), QString::fromUtf8(row.labelAfter));
    EXPECT_EQ(checkedRow(list), QString::fromUtf8(row.offered)) << "the list stays, its mark moved";
    tap(list, "LanguageDialogRow-English");
    EXPECT_EQ(Translations::instance().locale(), "en_US");
    EXPECT_EQ(LanguageCode::current(), 1);
    EXPECT_EQ(box->label(), "EN");
    // The window goes with its pages and its open list before the next row serves another store.
    window.reset();
  }
}

// The page below the open list is made again on a choice, its drop-down with it: the list still
// switches, and the new drop-down shows the language chosen.
TEST_F(LanguageDropdownTest, TheListStillSwitchesAfterThePageBelowWasMadeAgain) {
  serveStore(true, QStringLiteral("es-MX"));
  bindTable("T5");
  openMembership(2);
  Translations::instance().setLocale(QStringLiteral("en_US"));
  // A QPointer turns null when its widget is destroyed. That is how the test sees the old
  // drop-down go while the list lives on.
  QPointer<LanguageDropdown> first;
  ASSERT_TRUE(waitFor([&] { return (first = dropdown()) != nullptr; }));
  QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
  QPointer<tablet::LanguageDialog> list;
  ASSERT_TRUE(waitFor([&] { return (list = shown<tablet::LanguageDialog>("LanguageDialog")) != nullptr; }));
  tap(list, QString::fromUtf8("LanguageDialogRow-Español"));
  EXPECT_EQ(Translations::instance().locale(), "es-MX");
  ASSERT_TRUE(waitFor([&] { return first.isNull(); })) << "the page below was made again";
  ASSERT_FALSE(list.isNull()) << "the list stays open";
  // The drop-down is looked up afresh on each pass, since one found earlier may have been
  // destroyed meanwhile.
  ASSERT_TRUE(waitFor([&] {
    LanguageDropdown* now = nullptr;
    for (auto* d : window->findChildren<LanguageDropdown*>()) now = d;
    return now && now->label() == "ES";
  }));
  tap(list, "LanguageDialogRow-English");
  EXPECT_EQ(Translations::instance().locale(), "en_US") << "a second choice in the same list";
  EXPECT_EQ(LanguageCode::current(), 1);
  ASSERT_TRUE(waitFor([&] {
    LanguageDropdown* now = nullptr;
    for (auto* d : window->findChildren<LanguageDropdown*>()) now = d;
    return now && now->label() == "EN";
  }));
  EXPECT_EQ(checkedRow(list), "English");
}

}  // namespace

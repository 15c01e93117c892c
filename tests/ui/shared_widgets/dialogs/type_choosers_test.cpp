/*
 * Exercises two choosers that list types as buttons, mark the tapped one with the primary colour
 * and hand its value back on OK. Store data decides how one order type is labelled, while the
 * value behind the label stays the same. The helpers find rows by their visible label and read the
 * choice from the face colour, so the tests see what a user sees. Store data, providers, locale,
 * screen size and pos mode are shared by the whole process, so the fixture resets the services
 * around each test and sets the locale before it.
 */
#include "ui/shared_widgets/dialogs/type_choosers.h"

#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/button.h"
#include "utils/async/providers.h"
#include "local_storage/local_storage.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"

using landscape::OrderTypesView;
using landscape::TableTypesView;

namespace {

// A store whose floor plan has sections of these kinds.
void useTypeChooserStore(const QStringList& floorTypes) {
  Json sections = Json::array();
  int n = 0;
  // Ids count up from sec1, so two sections of the same kind still differ.
  for (const QString& type : floorTypes)
    sections.push_back({{"id", "sec" + std::to_string(++n)}, {"floorType", type.toStdString()}});
  DataService::setStoreData(Data::fromJson(Json{{"menus", Json::array()}, {"floorSections", sections}}));
}

// Gives each test a fresh temporary store, a newly defined data provider and English labels. The
// base is set up first and torn down last, so the services are reset while the temporary store is
// still there.
struct TypeChooserTest : TempStoreTestBase {
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    Providers::reset();
    DataService::resetForTesting();
    DataService::defineProvider();
    // The expected labels are English, and one test switches to Spanish, so the locale is set
    // before each test.
    Translations::instance().setLocale("en_US");
  }
  void TearDown() override {
    Providers::reset();
    DataService::resetForTesting();
    TempStoreTestBase::TearDown();
  }
};

// Gives every button below the named list, hidden ones included, which is why the callers filter
// by visibility. The list must exist, since the lookup is used without a null check.
QList<Button*> typeChooserRows(QWidget* view, const QString& listKey) {
  return view->findChild<QWidget*>(listKey)->findChildren<Button*>();
}
QStringList typeChooserLabels(QWidget* view, const QString& listKey) {
  QStringList out;
  for (Button* row : typeChooserRows(view, listKey))
    if (row->isVisibleTo(view)) out << row->text();
  return out;
}
// The rows filled with the primary colour (the chosen one) by label.
QStringList typeChooserChosen(QWidget* view, const QString& listKey) {
  QStringList out;
  for (Button* row : typeChooserRows(view, listKey)) {
    if (!row->isVisibleTo(view)) continue;
    // A row is either filled or white. Any third colour fails here, so a row cannot drop out of
    // the result unnoticed because its fill is slightly off.
    EXPECT_TRUE(row->faceColor() == AppTheme::color(kitTheme().primaryColor) || row->faceColor() == QColor(Qt::white))
        << row->text().toStdString();
    if (row->faceColor() == AppTheme::color(kitTheme().primaryColor)) out << row->text();
  }
  return out;
}
// Clicks the first visible row with this label. A missing label records a failure but does not
// stop the calling test, so later checks may fail as well.
void tapTypeChooserRow(QWidget* view, const QString& listKey, const QString& label) {
  for (Button* row : typeChooserRows(view, listKey))
    if (row->isVisibleTo(view) && row->text() == label) {
      QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
      return;
    }
  ADD_FAILURE() << "no row " << label.toStdString();
}

// The label of the stay type depends on the floor plan: with a dinein section it reads Dine In,
// with only a bar section Stay. Both come back as "stay". OK without a choice is ignored, so a
// later choice and a second OK still work.
TEST_F(TypeChooserTest, OrderTypeComesBackFromOkOnlyOnceOneIsChosen) {
  const struct {
    const char* name;
    QStringList types;
    QStringList floorTypes;
    QStringList labels;
    QStringList taps;  // row labels, or "OK"
    QString chosen;    // the row filled before the last tap
    QVariant result;   // invalid: still open
  } rows[] = {
      {"OK before a choice does nothing", OrderTypesView::orderHeaderTypes(), {}, {"To Go", "Pickup", "Delivery", "Stay"},
       {"OK"}, "", QVariant()},
      {"a choice then OK", OrderTypesView::orderHeaderTypes(), {}, {"To Go", "Pickup", "Delivery", "Stay"},
       {"Pickup", "OK"}, "Pickup", QString("pickup")},
      {"the last choice wins", OrderTypesView::orderHeaderTypes(), {"bar"}, {"To Go", "Pickup", "Delivery", "Stay"},
       {"Pickup", "Delivery", "OK"}, "Delivery", QString("delivery")},
      {"stay reads as dine-in with a dine-in floor", OrderTypesView::orderHeaderTypes(), {"bar", "dinein"},
       {"To Go", "Pickup", "Delivery", "Dine In"}, {"Dine In", "OK"}, "Dine In", QString("stay")},
      {"OK before and after a choice", OrderTypesView::orderHeaderTypes(), {"dinein"},
       {"To Go", "Pickup", "Delivery", "Dine In"}, {"OK", "To Go", "OK"}, "To Go", QString("to go")},
      {"the dine-in page offers to go alone", {"to go"}, {"dinein"}, {"To Go"}, {"To Go", "OK"}, "To Go",
       QString("to go")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The store is replaced before the view is built, so the first labels already follow this
    // row's floor plan.
    useTypeChooserStore(row.floorTypes);
    DialogFrame f;
    auto* view = f.open(new OrderTypesView({.orderTypes = row.types}));
    EXPECT_EQ(typeChooserLabels(view, "OrderTypesList"), row.labels);
    EXPECT_EQ(typeChooserChosen(view, "OrderTypesList"), QStringList());
    for (int i = 0; i < row.taps.size(); ++i) {
      const QString& tapped = row.taps[i];
      // The fill is checked just before the last tap, while the dialog is still there to look at.
      // For Pickup, Delivery, OK that is at index 2, when Delivery alone must be filled.
      if (i == row.taps.size() - 1) {
        EXPECT_EQ(typeChooserChosen(view, "OrderTypesList"), row.chosen.isEmpty() ? QStringList() : QStringList{row.chosen});
      }
      if (tapped == "OK") {
        f.press("OrderTypesOkButton");
      } else {
        tapTypeChooserRow(view, "OrderTypesList", tapped);
      }
      QCoreApplication::processEvents();
    }
    if (row.result.isValid()) {
      ASSERT_TRUE(f.closed());
      EXPECT_EQ(*f.result, row.result);
    } else {
      // A condition that is never true makes waitFor use its whole limit, which gives a wrongly
      // closing dialog time to show itself.
      waitFor([] { return false; }, 50);
      EXPECT_TRUE(f.isOpen());
      EXPECT_FALSE(f.result.has_value());
    }
  }
}

// The choice has to follow the type and not its label: the row is tapped as Stay, is relabelled
// Dine In when the store changes, stays filled and still answers "stay".
TEST_F(TypeChooserTest, OrderTypeRowsFollowTheStoreAndKeepTheChoice) {
  useTypeChooserStore({"bar"});
  DialogFrame f;
  auto* view = f.open(new OrderTypesView({.orderTypes = OrderTypesView::orderHeaderTypes(),
                                          .sideSpace = OrderTypesView::sideSpaceFor("pos")}));
  tapTypeChooserRow(view, "OrderTypesList", "Stay");
  EXPECT_EQ(typeChooserChosen(view, "OrderTypesList"), QStringList{"Stay"});
  useTypeChooserStore({"dinein"});
  // The signal is emitted here so that the open view reads the replaced store again.
  emit DataService::read()->changed();
  ASSERT_TRUE(waitFor([&] { return typeChooserLabels(view, "OrderTypesList").contains("Dine In"); }));
  EXPECT_EQ(typeChooserChosen(view, "OrderTypesList"), QStringList{"Dine In"});
  // 680 of text-scaled room on either side: half a 2048 canvas in a 1024 window.
  EXPECT_EQ(view->width(), 1024 - 2 * 340);
  EXPECT_EQ(view->titleLabel()->text(), "Order Type");
  EXPECT_EQ(view->titleLabel()->parentWidget()->height(), 40);
  const QImage shot = screenshot(view, "order_types_view");
  // The view is 344 wide and its band 40 high, 13760 pixels in all. Asking for more than half of
  // that allows for the title text drawn over the band.
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor), 6), 344 * 40 / 2) << "the band and the chosen row";
  f.press("OrderTypesOkButton");
  ASSERT_TRUE(f.closed());
  EXPECT_EQ(*f.result, QString("stay"));
}

// Only pos gets the wide margin of 680 here; handpos gets 40, and kiosk is measured on the view
// itself. At half scale 40 becomes 20 on either side.
TEST_F(TypeChooserTest, OrderTypeRoomBesideTheDialogDependsOnTheMode) {
  EXPECT_EQ(OrderTypesView::sideSpaceFor("pos"), 680);
  EXPECT_EQ(OrderTypesView::sideSpaceFor("handpos"), 40);
  DialogFrame f;
  auto* view = f.open(new OrderTypesView({.orderTypes = {"to go"}, .sideSpace = OrderTypesView::sideSpaceFor("kiosk")}));
  EXPECT_EQ(view->width(), 1024 - 2 * 20);
}

// Unlike the order types, this dialog closes on OK without a choice and gives a valid empty
// string. Labels get a capital first letter only, so "high top" reads High top, yet the answer is
// the text as it was passed in.
TEST_F(TypeChooserTest, TableTypeComesBackAsGivenFromOkEmptyBeforeAChoice) {
  const struct {
    const char* name;
    QStringList taps;  // row labels, or "OK"
    QVariant result;
  } rows[] = {
      {"OK before a choice gives the empty text", {"OK"}, QString("")},
      {"booth is shown as Booth and comes back as booth", {"Booth", "OK"}, QString("booth")},
      {"the last choice wins", {"Booth", "High top", "OK"}, QString("high top")},
      {"a capital stays", {"Patio", "OK"}, QString("Patio")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* view = f.open(new TableTypesView({.tableTypes = {"booth", "high top", "Patio"}}));
    EXPECT_EQ(view->objectName(), "EnterTypeDialog");
    EXPECT_EQ(typeChooserLabels(view, "EnterTypeListView"), (QStringList{"Booth", "High top", "Patio"}));
    // All rows share one object name, so a single row can be found only by its label.
    for (Button* b : typeChooserRows(view, "EnterTypeListView")) EXPECT_EQ(b->objectName(), "EnterTypeButton");
    for (const QString& tapped : row.taps) {
      if (tapped == "OK") {
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses and not text.
        if (std::string(row.name) == "the last choice wins") {
          EXPECT_EQ(typeChooserChosen(view, "EnterTypeListView"), QStringList{"High top"});
          screenshot(view, "table_types_view");
        }
        f.press("EnterTypeOkButton");
      } else {
        tapTypeChooserRow(view, "EnterTypeListView", tapped);
      }
    }
    ASSERT_TRUE(f.closed());
    EXPECT_EQ(*f.result, row.result);
    EXPECT_TRUE(f.result->isValid());
  }
}

// Every length of the table-type dialog is in design units: a new screen size lays it out anew,
// its title band and text and the OK button's text included, and the choice stays.
TEST_F(TypeChooserTest, TableTypeDialogTakesItsLengthsFromTheScaleOfTheMoment) {
  DialogFrame f;
  auto* view = f.open(new TableTypesView({.tableTypes = {"booth"}}));
  tapTypeChooserRow(view, "EnterTypeListView", "Booth");
  const struct {
    const char* name;
    QSizeF screen;
    // Two scales are at work, against a canvas of 2048 by 1536. At 1600 by 600 widths and texts
    // take 1600 / 2048 = 0.78125 and heights 600 / 1536 = 0.390625. So the width is 1600 - 2 *
    // 468.75 = 662.5, rounded to 663, the band 46.875, rounded to 47, the title 31.25, rounded to
    // 31, and the list 78.125, rounded to 78.
    int width, band, titleText, okHeight, okText, list, radius;
  } rows[] = {
      // 600 of text-scaled room on either side; the band and OK 120 high; one row is shorter than
      // the list's least height of 200; texts of 40 and corners of 5 by the text scale.
      {"half the canvas", {1024, 768}, 1024 - 2 * 300, 60, 20, 60, 20, 100, 3},
      {"the whole canvas", {2048, 1536}, 2048 - 2 * 600, 120, 40, 120, 40, 200, 5},
      {"wide and low", {1600, 600}, 663, 47, 31, 47, 31, 78, 4},
      {"half the canvas again", {1024, 768}, 1024 - 2 * 300, 60, 20, 60, 20, 100, 3},
  };
  // The last row repeats the first size and expects the same lengths, so rounding must not build
  // up from one size to the next.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ScreenUtil::setScreenSize(row.screen);
    // The width is the sign that the new layout has arrived; the other lengths are read only after
    // it.
    ASSERT_TRUE(waitFor([&] { return view->width() == row.width; })) << view->width();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->titleLabel()->parentWidget()->height(), row.band);
    EXPECT_EQ(view->titleLabel()->font().pixelSize(), row.titleText);
    // Looked up again for each size, so the check does not rely on the same button surviving a new
    // layout.
    auto* ok = byName<Button>(view, "EnterTypeOkButton");
    EXPECT_EQ(ok->height(), row.okHeight);
    EXPECT_EQ(ok->font().pixelSize(), row.okText);
    EXPECT_EQ(byName(view, "EnterTypeListView")->height(), row.list);
    EXPECT_EQ(view->radius(), row.radius);
    EXPECT_EQ(view->titleLabel()->text(), "Enter Table Type");
    EXPECT_EQ(typeChooserChosen(view, "EnterTypeListView"), QStringList{"Booth"});
  }
  screenshot(view, "table_types_view_rescaled");
  f.press("EnterTypeOkButton");
  ASSERT_TRUE(f.closed());
  EXPECT_EQ(*f.result, QString("booth"));
}

// Covers the static openers, which take no mode as an argument: with the same types, pos gives
// margins of 340 and handpos of 20. A tap outside ends these dialogs with no answer.
TEST_F(TypeChooserTest, OpenersGiveTheChoiceOrNothingFromATapOutside) {
  const struct {
    const char* name;
    const char* posMode;
    bool orderTypes;      // else table types
    const char* chosen;   // a row's label, or none: a tap outside
    std::optional<QString> answer;
    int width;
  } rows[] = {
      {"the order header's types in the pos mode", "pos", true, "Delivery", QString("delivery"), 1024 - 2 * 340},
      {"elsewhere 40 beside it", "handpos", true, "To Go", QString("to go"), 1024 - 2 * 20},
      {"a tap outside the order types gives nothing", "pos", true, nullptr, std::nullopt, 1024 - 2 * 340},
      {"a table type", "pos", false, "Booth", QString("booth"), 1024 - 2 * 300},
      {"a tap outside the table types gives nothing", "pos", false, nullptr, std::nullopt, 1024 - 2 * 300},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Stored before the opener runs, because the width of the order type dialog depends on it.
    ASSERT_TRUE(LocalStorage::setPosMode(row.posMode));
    // The outer optional tells that the dialog has finished, the inner one whether a type was
    // chosen. A tap outside therefore gives a set outer value holding nullopt. Declared before the
    // frame, it also outlives it.
    std::optional<std::optional<QString>> answer;
    DialogFrame f;
    if (row.orderTypes) keepAnswer(&f.window, OrderTypesView::show(f.parent(), OrderTypesView::orderHeaderTypes(), 4), &answer);
    else keepAnswer(&f.window, TableTypesView::show(f.parent(), {"booth", "bar top"}), &answer);
    ASSERT_TRUE(waitFor([&] { return f.isOpen(); }));
    QWidget* view = f.nav->top()->widget();
    EXPECT_EQ(view->width(), row.width);
    const QString list = row.orderTypes ? "OrderTypesList" : "EnterTypeListView";
    if (row.chosen) {
      tapTypeChooserRow(view, list, row.chosen);
      tap(view, row.orderTypes ? "OrderTypesOkButton" : "EnterTypeOkButton");
    } else {
      // The point lies in the corner of the parent, clear of the view, which leaves at least 20 on
      // either side.
      QTest::mouseClick(view->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, row.answer);
  }
}

// Changes theme and language under an open dialog. The choice must survive both, and the answer
// must stay "pickup" whatever the label says.
TEST_F(TypeChooserTest, ChosenRowTakesANewThemeAndALanguageSwitchKeepsTheChoice) {
  useTypeChooserStore({});
  DialogFrame f;
  auto* view = f.open(new OrderTypesView({.orderTypes = OrderTypesView::orderHeaderTypes()}));
  tapTypeChooserRow(view, "OrderTypesList", "Pickup");
  // A changed copy, set for this window only. The kit theme keeps its old colour, so
  // typeChooserChosen, which compares with the kit theme, cannot be used below and the filled rows
  // are collected by hand.
  AppTheme other = kitTheme();
  other.primaryColor = 0xFF8E3B9E;
  ThemeScope::set(&f.window, other);
  QCoreApplication::processEvents();
  QStringList filled;
  for (Button* row : typeChooserRows(view, "OrderTypesList"))
    if (row->faceColor() == AppTheme::color(other.primaryColor)) filled << row->text();
  EXPECT_EQ(filled, QStringList{"Pickup"});

  ASSERT_TRUE(Translations::instance().setLocale("es-MX"));
  // Rows put into a shown layout appear on the next turn of the event loop, which may come after
  // the one that changed the title.
  const QStringList spanish{"Para llevar", "Para recoger", "Entrega", "Comer aquí"};
  EXPECT_TRUE(waitFor([&] {
    return view->titleLabel()->text() == "Tipo de orden" && typeChooserLabels(view, "OrderTypesList") == spanish;
  }));
  // The wait above fails without saying which half was missing; these two checks repeat it to show
  // the actual title and labels.
  EXPECT_EQ(view->titleLabel()->text(), "Tipo de orden");
  EXPECT_EQ(typeChooserLabels(view, "OrderTypesList"), spanish);
  filled.clear();
  // Rows may have been replaced by the switch, so only those visible now count.
  for (Button* row : typeChooserRows(view, "OrderTypesList"))
    if (row->isVisibleTo(view) && row->faceColor() == AppTheme::color(other.primaryColor)) filled << row->text();
  EXPECT_EQ(filled, QStringList{"Para recoger"});
  // The language goes back while the dialog is still open, so OK also has to work after a second
  // switch.
  Translations::instance().setLocale("en_US");
  f.press("OrderTypesOkButton");
  ASSERT_TRUE(f.closed());
  EXPECT_EQ(*f.result, QString("pickup"));
}

}  // namespace

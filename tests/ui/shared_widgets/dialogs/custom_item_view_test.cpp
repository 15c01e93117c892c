#include "ui/shared_widgets/dialogs/custom_item_view.h"

#include <QElapsedTimer>

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/dialog_card.h"

using landscape::CustomItemView;

namespace {

// Opens the dialog and waits until its first field has the focus.
CustomItemView* openCustomItem(DialogFrame& f, CustomItemView::Options options) {
  auto* view = f.open(new CustomItemView(std::move(options)));
  QLineEdit* first = view->amountField() ? view->amountField() : view->nameField();
  EXPECT_TRUE(waitFor([&] { return first->hasFocus(); })) << "the first field takes the focus";
  return view;
}

TEST(CustomItemView, NameAndPriceComeBackFromConfirmAsTypedPriceEntersFromTheRight) {
  const struct {
    const char* name;
    std::optional<double> amount;
    QString initialText;
    const char* typedName;    // clicked into the name field first
    const char* typedAmount;  // then into the price field ("<" is a backspace)
    bool priceShown;
    QString shownAtStart;     // the price field as it opens
    QString shownAtEnd;
    QString resultName;
    double resultAmount;
  } rows[] = {
      {"no amount: no price field, amount 0", std::nullopt, "", "Birthday cake", "", false, "", "", "Birthday cake", 0},
      {"a negative amount hides the price", -1, "Kim", "", "", false, "", "", "Kim", 0},
      {"an empty name stays empty", std::nullopt, "", "", "", false, "", "", "", 0},
      {"amount 0 starts at $ 0.00", 0.0, "", "", "", true, "$ 0.00", "$ 0.00", "", 0},
      {"digits come in from the right in cents", 0.0, "", "Extra sauce", "125", true, "$ 0.00", "$ 1.25", "Extra sauce",
       1.25},
      {"a price unchanged comes back as it was", 1234.5, "Market fish", "", "", true, "$ 1,234.50", "$ 1,234.50",
       "Market fish", 1234.5},
      {"backspace drops the last cent digit", 1234.5, "Market fish", "", "<", true, "$ 1,234.50", "$ 123.45",
       "Market fish", 123.45},
      {"00 multiplies by a hundred", 12.0, "", "", "00", true, "$ 12.00", "$ 1,200.00", "", 1200},
      {"letters are not digits", 3.0, "", "", "a-", true, "$ 3.00", "$ 3.00", "", 3},
      {"a 13-digit whole part is refused", 9999999999.99, "", "", "99", true, "$ 9,999,999,999.99",
       "$ 99,999,999,999.99", "", 99999999999.99},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* view = openCustomItem(f, {.title = "Open Food", .label = "customItem.enterItemName",
                                    .initialText = row.initialText, .amount = row.amount});
    ASSERT_EQ(view->amountField() != nullptr, row.priceShown);
    EXPECT_EQ(view->findChild<QLineEdit*>("CustomItemAmountField") != nullptr, row.priceShown);
    if (row.priceShown) {
      EXPECT_EQ(view->amountField()->text(), row.shownAtStart);
    }
    if (*row.typedName) {
      QTest::mouseClick(view->nameField(), Qt::LeftButton, {}, view->nameField()->rect().center());
      view->nameField()->end(false);
      QTest::keyClicks(view->nameField(), row.typedName);
    }
    if (*row.typedAmount) {
      QTest::mouseClick(view->amountField(), Qt::LeftButton, {}, view->amountField()->rect().center());
      view->amountField()->end(false);
      for (const char* c = row.typedAmount; *c; ++c) {
        if (*c == '<') QTest::keyClick(view->amountField(), Qt::Key_Backspace);
        else QTest::keyClicks(view->amountField(), QString(QChar(*c)));
      }
    }
    if (row.priceShown) {
      EXPECT_EQ(view->amountField()->text(), row.shownAtEnd);
    }
    if (std::string(row.name) == "a price unchanged comes back as it was") screenshot(view, "custom_item_view");
    f.press("CustomItemConfirmButton");
    ASSERT_TRUE(f.closed());
    const QVariantMap result = f.result->toMap();
    EXPECT_EQ(result.value("name").toString(), row.resultName);
    EXPECT_DOUBLE_EQ(result.value("amount").toDouble(), row.resultAmount);
    EXPECT_EQ(result.size(), 2);
  }
}

TEST(CustomItemView, TitleAndLabelAreLookedUpAndPlainTextStaysAsItIs) {
  Translations::instance().setLocale("en_US");
  const struct {
    const char* name;
    QString title, label, shownTitle, shownLabel;
  } rows[] = {
      {"keys are translated", "customItem.orderNote", "customItem.orderNote", "Order Note", "Order Note"},
      {"plain text is shown as it stands", "Search", "Name/Phone#/Order#", "Search", "Name/Phone#/Order#"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* view = openCustomItem(f, {.title = row.title, .label = row.label});
    EXPECT_EQ(view->card()->titleLabel()->text(), row.shownTitle);
    EXPECT_EQ(textOf(view, "CustomItemLabel"), row.shownLabel);
    EXPECT_EQ(view->nameField()->placeholderText(), "Optional");
    EXPECT_EQ(textOf(view, "CustomItemConfirmButton"), "Confirm");
  }
}

TEST(CustomItemView, IsFourHundredWideUnlessTheOpenerSaysOtherwise) {
  for (const auto& [width, expected] : {std::pair{0, 400}, std::pair{400, 400}, std::pair{600, 600}}) {
    SCOPED_TRACE(width);
    DialogFrame f;
    CustomItemView::Options options{.title = "Note", .label = "Note"};
    if (width) options.width = width;
    auto* view = openCustomItem(f, options);
    EXPECT_EQ(view->card()->width(), expected);
    EXPECT_EQ(view->card()->titleLabel()->parentWidget()->height(), 40);
  }
}

TEST(CustomItemView, ClosingOutsideGivesNothing) {
  DialogFrame f;
  auto* view = f.open(new CustomItemView({.title = "Note", .label = "Note", .amount = 5.0}),
                      DialogOptions().dismissible(true));
  QWidget* barrier = view->parentWidget();
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(f.closed());
  EXPECT_FALSE(f.result->isValid());
}

// The card's top on the navigator.
int customItemCardTop(CustomItemView* view, QWidget* nav) { return view->card()->mapTo(nav, QPoint(0, 0)).y(); }

TEST(CustomItemView, RisesWhileAFieldHasTheFocusAndComesDownWhenNoneHas) {
  DialogFrame f;
  auto* view = f.open(new CustomItemView({.title = "Note", .label = "Note", .amount = 2.0}));
  // With no room below, the card sits in the middle.
  const int restingTop = (f.nav->height() - view->card()->height()) / 2;
  ASSERT_TRUE(waitFor([&] { return view->amountField()->hasFocus(); }));
  EXPECT_TRUE(view->keyboardShown());
  QElapsedTimer clock;
  clock.start();
  // Half way it is on its way, not there yet.
  ASSERT_TRUE(waitFor([&] { return view->lift() > 0; }));
  EXPECT_LT(view->lift(), CustomItemView::kKeyboardLift);
  ASSERT_TRUE(waitFor([&] { return view->lift() == CustomItemView::kKeyboardLift; }));
  EXPECT_GE(clock.elapsed(), CustomItemView::kLiftMs - 60);
  QCoreApplication::processEvents();
  // Room of 200 below the card, which stays centred on what is left: it rises by half of it.
  EXPECT_EQ(customItemCardTop(view, f.nav), restingTop - CustomItemView::kKeyboardLift / 2);

  // From one field to the other it stays up.
  QTest::mouseClick(view->nameField(), Qt::LeftButton, {}, view->nameField()->rect().center());
  EXPECT_TRUE(view->nameField()->hasFocus());
  EXPECT_TRUE(view->keyboardShown());
  EXPECT_EQ(view->lift(), CustomItemView::kKeyboardLift);

  // No field focused: it comes down again.
  view->nameField()->clearFocus();
  EXPECT_FALSE(view->keyboardShown());
  ASSERT_TRUE(waitFor([&] { return view->lift() == 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(customItemCardTop(view, f.nav), restingTop);
}

TEST(CustomItemView, OpenerGivesNameAndAmountAndATapOutsideClosesOnlyWhereAllowed) {
  const struct {
    const char* name;
    bool dismissible;
    bool confirm;  // else a tap outside
    std::optional<CustomItemView::Result> answer;  // none with the dialog closed: nothing
    bool staysOpen;
  } rows[] = {
      {"confirm gives the name and the amount", false, true, CustomItemView::Result{"Corkage", 12.5}, false},
      {"a tap outside gives nothing where the opener allows it", true, false, std::nullopt, false},
      {"a tap outside leaves it open elsewhere", false, false, std::nullopt, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<std::optional<CustomItemView::Result>> answer;
    DialogFrame f;
    keepAnswer(&f.window,
               CustomItemView::show(f.parent(), {.title = "Open Wine", .label = "customItem.enterItemName",
                                                 .initialText = "Corkage", .amount = 12.5},
                                    row.dismissible),
               &answer);
    ASSERT_TRUE(waitFor([&] { return f.isOpen(); }));
    auto* view = qobject_cast<CustomItemView*>(f.nav->top()->widget());
    ASSERT_NE(view, nullptr);
    if (row.confirm) tap(view, "CustomItemConfirmButton");
    else QTest::mouseClick(view->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    if (row.staysOpen) {
      waitFor([] { return false; }, 50);
      EXPECT_TRUE(f.isOpen());
      EXPECT_FALSE(answer.has_value());
      continue;
    }
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    ASSERT_EQ(answer->has_value(), row.answer.has_value());
    if (row.answer) {
      EXPECT_EQ((*answer)->name, row.answer->name);
      EXPECT_DOUBLE_EQ((*answer)->amount, row.answer->amount);
    }
  }
}

}  // namespace

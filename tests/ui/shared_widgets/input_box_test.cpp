/*
 * Checks the kit's text inputs, its label rows and the yes/no dialog. The inputs are typed into
 * through their QLineEdit, and the tests compare what the field keeps with what the callback was
 * told, since a filter or a parser may stand between the two. Sizes and dash positions are first
 * checked as plain functions and then on placed widgets. The dialog is opened, measured and
 * answered once for each button.
 */
#include "ui/shared_widgets/input_box.h"

#include <QLabel>

#include "ui/shared_widgets/money_mask.h"

#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/left_right_text.h"

namespace {

TEST(InputBox, ReportsTheWholeTextOnEveryChange) {
  KitFrame f;
  QStringList told;
  auto* box = f.place(new InputBox([&](const QString& t) { told << t; }, "Search", f.parent()));
  EXPECT_EQ(box->field()->placeholderText(), "Search");
  box->field()->setFocus();
  QTest::keyClicks(box->field(), "ab");
  EXPECT_EQ(told, (QStringList{"a", "ab"}));
  screenshot(box, "input_box");
}

// An entry that is no complete number reports nullopt rather than 0, so an empty field can be told
// from a typed zero. A leading point is accepted: ".5" is 0.5.
TEST(NumberInputBox, ParsesTheEntryAndRefusesLetters) {
  const struct {
    const char* text;
    std::optional<double> value;
  } rows[] = {{"1.5", 1.5}, {"", std::nullopt}, {"1.5.", std::nullopt}, {"12", 12.0}, {".5", 0.5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(parseDecimal(row.text), row.value);
  }
  KitFrame f;
  QList<std::optional<double>> told;
  auto* field = new QLineEdit;
  auto* box = f.place(new NumberInputBox(field, [&](std::optional<double> v) { told << v; },
                                         {.unit = "Inch", .width = 200, .height = 50}, f.parent()));
  field->setFocus();
  // The x is dropped on its way in and the typing goes on, which leaves 1.5.
  QTest::keyClicks(field, "1x.5");
  EXPECT_EQ(field->text(), "1.5") << "letters cannot be typed";
  EXPECT_EQ(told.last(), 1.5);
  // The field filters characters, not whole numbers: a second point is kept in the text, and only
  // the reported value turns to none.
  QTest::keyClicks(field, ".");
  EXPECT_EQ(field->text(), "1.5.");
  EXPECT_EQ(told.last(), std::nullopt) << "a second point reports none";
  field->clear();
  EXPECT_EQ(told.last(), std::nullopt);
  ASSERT_NE(box->unitBox(), nullptr);
  EXPECT_EQ(box->unitBox()->text(), "Inch");
  const QImage shot = screenshot(box, "number_input_box");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorLight), 3), 300) << "the unit box";
  // An empty unit creates no unit box at all, so unitBox() can be null and must be checked before
  // use.
  auto* bare = f.place(new NumberInputBox(new QLineEdit, {}, {.unit = ""}, f.parent()), {20, 100});
  EXPECT_EQ(bare->unitBox(), nullptr);
}

// The validator returns nullopt for a good text and the message for a bad one; validate() turns
// that into a bool and keeps the message for errorText(). The formatter runs over the whole text
// after every key, its own hyphens included, so the mask must accept what it produced: "555-1" and
// a 2 become "555-12".
TEST(InputTextField, EditableWithoutFocusAndFiltersEdits) {
  KitFrame f;
  auto* field = new QLineEdit;
  QStringList told;
  auto* input = f.place(new InputTextField(field, {.onChanged = [&](const QString& t) { told << t; },
                                                   .validator = [](const QString& t) -> std::optional<QString> {
                                                     if (t.isEmpty()) return QString("Required");
                                                     return std::nullopt;
                                                   },
                                                   .fontSize = 18,
                                                   .hintText = "000-000-0000",
                                                   .inputFormatter = [](const QString& t) { return DigitMask::phone().apply(t); }},
                                          f.parent()),
                        {20, 20}, {300, 60});
  EXPECT_FALSE(field->isReadOnly());
  EXPECT_FALSE(field->hasFocus());
  // Nothing has been typed yet, so the empty text fails the check.
  EXPECT_FALSE(input->validate());
  EXPECT_EQ(input->errorText(), "Required");
  field->setFocus();
  QTest::keyClicks(field, "5551234");
  EXPECT_EQ(field->text(), "555-123-4");
  EXPECT_TRUE(input->validate());
  // Seven keys give seven reports, although the filter rewrites the text within some of those
  // edits. The hyphen arrives with the fourth digit, not after the third.
  EXPECT_EQ(told, (QStringList{"5", "55", "555", "555-1", "555-12", "555-123", "555-123-4"}))
      << "each edit is told once, as the filter kept it";
  screenshot(input, "input_text_field");
}

// The scale is 2 here, yet the sizes come back as 14, 20, 18 and 24, so sizeAndWeight() does not
// scale them. Bold also enlarges: without a size it gives 18 instead of 14, and a given 14 becomes
// 24.
TEST(PaymentInfoText, EmphasisedSizes) {
  ScreenUtil::init({1000, 1000}, {2000, 2000});
  const struct {
    bool bold;
    std::optional<int> size;
    int px, weight;
  } rows[] = {{false, std::nullopt, 14, QFont::Normal}, {false, 20, 20, QFont::Normal},
              {true, std::nullopt, 18, QFont::Bold}, {true, 14, 24, QFont::Bold}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.px);
    EXPECT_EQ(PaymentInfoText::sizeAndWeight(row.bold, row.size), std::make_pair(row.px, row.weight));
  }
  KitFrame f;
  auto* total = f.place(new PaymentInfoText("Total", "$12.50", true, std::nullopt, std::nullopt, f.parent()), {20, 20}, {300, 40});
  EXPECT_EQ(total->leftLabel()->font().pixelSize(), 18);
  EXPECT_TRUE(total->rightLabel()->font().bold());
  auto* row = f.place(new LeftRightText("Weight", "1.25 lb", {}, f.parent()), {20, 80}, {300, 30});
  EXPECT_GT(row->rightLabel()->geometry().left(), row->leftLabel()->geometry().right());
  EXPECT_EQ(row->leftLabel()->font().family(), kitTheme().fontFamily) << "the theme's family without a style";
  auto* line = f.place(new DashedLine(2, Qt::gray, {0, 8, 0, 8}, f.parent()), {20, 120}, {300, 18});
  EXPECT_EQ(line->dashCount(), 15);
  const QImage shot = screenshot(&f.window, "label_rows");
  EXPECT_GT(pixelsNear(shot, QColor::fromRgba(kitTheme().selectionColor), 30), 40) << "texts in the selection colour";
}

// The count is the width divided by 20, rounded down: 95 gives 4 and 19 gives none. The dashes are
// then spread so that the last one ends exactly at the width.
TEST(DashedLine, DashesFillTheWidth) {
  const struct {
    double width;
    int count;
  } rows[] = {{95, 4}, {19, 0}, {20, 1}, {400, 20}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.width);
    EXPECT_EQ(DashPlan::count(row.width), row.count);
    const auto lefts = DashPlan::lefts(row.width);
    EXPECT_EQ(lefts.size(), row.count);
    // With no dash there is no last() to read, and a single dash has no gap that could be
    // stretched to reach the end.
    if (row.count > 1) {
      EXPECT_DOUBLE_EQ(lefts.last() + DashPlan::kDashWidth, row.width) << "the last ends at the end";
    }
  }
  KitFrame f;
  auto* line = f.place(new DashedLine(2, Qt::gray, {0, 8, 0, 8}, f.parent()), {20, 20}, {95, 18});
  EXPECT_EQ(line->dashCount(), 4);
  EXPECT_GT(pixelsNear(line->grab().toImage(), QColor(Qt::gray), 2), 60);
}

TEST(ConfirmDialog, AnswersNoAndYes) {
  KitFrame f;
  const struct {
    const char* button;
    bool answer;
  } rows[] = {{"ConfirmDialogNo", false}, {"ConfirmDialogYes", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    // Declared inside the loop so that each dialog starts without an answer; otherwise the wait
    // below would end at once with the previous one.
    std::optional<QVariant> result;
    auto* dialog = new ConfirmDialog(i18n("notice"), "Clear this party?", f.nav);
    keepResult(f.nav, f.nav->showDialog(dialog), &result);
    QCoreApplication::processEvents();
    EXPECT_EQ(byName<QLabel>(dialog, "ConfirmDialogTitle")->text(), "Notice");
    // Places on the dialog's card, whatever holds the widgets inside it.
    auto onCard = [&](const QString& name) {
      QWidget* w = byName(dialog, name);
      return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
    };
    const QRect message = onCard("ConfirmDialogMessage");
    EXPECT_EQ(message.top(), 50 + 25) << "25 between the header and the question";
    // QRect::bottom() is the last row inside the message, so 1 is added to reach the first row
    // below it before the gap of 25.
    EXPECT_EQ(onCard("ConfirmDialogNo").top(), message.bottom() + 1 + 25);
    // The picture is taken in the second round only, and before the tap, which closes the dialog.
    if (row.answer) {
      const QImage shot = screenshot(&f.window, "confirm_dialog");
      EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 4000) << "header and Yes";
    }
    tap(dialog, row.button);
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->toBool(), row.answer);
  }
}

}  // namespace

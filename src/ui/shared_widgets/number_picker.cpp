/*
 * Splits a run of consecutive numbers into pages of 16 and shows them as buttons in a dialog card.
 * The constructor builds every page up front, side by side on one wide strip inside a viewport one
 * page wide. Paging slides the strip under the viewport and creates no widgets. Prev and next pass
 * the current page through the clamping step before showing it, and pressing a number closes the
 * dialog with that number.
 */
#include "ui/shared_widgets/number_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/flex_box.h"
#include "ui/shared_widgets/kit_dialog.h"

// The count comes from max - min + 1, so a max below min gives an empty list. For min 5 and max 40
// it yields 36 numbers, 5 to 40.
QList<int> NumberPickerPages::numbers() const {
  QList<int> out;
  const int first = min < 0 ? 0 : min;
  for (int i = 0; i < max - min + 1; ++i) out << first + i;
  return out;
}

// Rounds up, so a partly filled last page counts: 36 numbers give (36 + 15) / 16 = 3 pages, and no
// numbers give 0.
int NumberPickerPages::pageCount() const {
  const auto n = numbers().size();
  return int((n + kPerPage - 1) / kPerPage);
}

// Page 2 of 36 numbers starts at position 32 and holds the last 4; an index past the end gives an
// empty list.
QList<int> NumberPickerPages::page(int index) const { return numbers().mid(index * kPerPage, kPerPage); }

// The inner max keeps the upper bound at 0 when there are no pages; std::clamp is undefined if its
// upper bound lies below the lower one.
int NumberPickerPages::step(int current, int by) const {
  return std::clamp(current + by, 0, std::max(0, pageCount() - 1));
}

NumberPicker::NumberPicker(QString title, int min, int max, QWidget* parent)
    : DialogCard({.key = "NumberPickerDialog", .titleLook = TitleLook::none, .radius = 4,
                  .width = std::min(800, int(ScreenUtil::screenWidth() * 0.3))},
                 parent),
      _pages{min, max} {
  const AppTheme theme = ThemeScope::current();
  using KitStyle::Ink;
  // The sp(40) taken off matches the two side margins of 20 set on the column below.
  const int areaSide = std::min(800, int(ScreenUtil::screenWidth() * 0.3 - sp(40)));

  QVBoxLayout* column = body();
  column->setContentsMargins(spi(20), spi(20), spi(20), spi(20));
  column->setSpacing(0);
  auto* heading = new QLabel(title, this);
  heading->setObjectName("NumberPickerTitle");
  heading->setAlignment(Qt::AlignCenter);
  heading->setFont(KitStyle::boldFont(theme, spi(40)));
  KitStyle::inkText(heading, KitStyle::Ink::primary);
  column->addWidget(heading);
  column->addSpacing(spi(15));

  _viewport = new QWidget(this);
  _viewport->setObjectName("NumberPickerPages");
  _viewport->setFixedSize(areaSide, areaSide);
  // As a child of the viewport the strip is clipped to it, so one page shows at a time. Its width
  // is at least one page even when there are no numbers.
  _strip = new QWidget(_viewport);
  _strip->setGeometry(0, 0, areaSide * std::max(1, _pages.pageCount()), areaSide);
  const int margin = spi(5);
  for (int p = 0; p < _pages.pageCount(); ++p) {
    QList<FlexBoxItem*> items;
    for (int number : _pages.page(p)) {
      auto* button = new Button({.key = "NumberPicketButton_" + QString::number(number),
                                 .onPressed = [this, number] { closeDialog(this, number); },
                                 .radius = 8,
                                 .elevation = 0,
                                 .text = QString::number(number),
                                 .fontSize = spi(50),
                                 .fontWeight = QFont::Bold,
                                 .margin = QMargins(margin, margin, margin, margin),
                                 .backgroundInk = Ink::primaryLight,
                                 .borderInk = Ink::primary,
                                 .textInk = Ink::primary},
                                this);
      // With no minimum and an ignored size hint, the large text cannot force a button beyond its
      // cell.
      button->setMinimumSize(0, 0);
      button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
      // A quarter of the side each way makes 4 by 4 cells, which must agree with kPerPage.
      items << new FlexBoxItem({.width = "25%", .height = "25%", .shrink = true, .child = button});
    }
    auto* page = new FlexBox(items, {.wrap = true}, _strip);
    page->setObjectName("NumberPickerPage_" + QString::number(p));
    page->setGeometry(p * areaSide, 0, areaSide, areaSide);
  }
  column->addWidget(_viewport, 0, Qt::AlignHCenter);
  column->addSpacing(spi(10));

  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  auto* prev = new Button({.key = "NumberPickerPrev", .height = 100, .onPressed = [this] { showPage(_pages.step(_page, -1)); },
                           .radius = 8, .noBorder = true, .text = i18n("prev"), .fontSize = spi(40),
                           .margin = QMargins(margin, margin, margin, margin), .backgroundInk = Ink::primaryLight,
                           .textInk = Ink::primary},
                          this);
  auto* next = new Button({.key = "NumberPickerNext", .height = 100, .onPressed = [this] { showPage(_pages.step(_page, 1)); },
                           .radius = 8, .noBorder = true, .text = i18n("next"), .fontSize = spi(40),
                           .margin = QMargins(margin, margin, margin, margin), .backgroundInk = Ink::primary,
                           .textInk = Ink::onPrimary},
                          this);
  row->addWidget(prev, 1);
  row->addWidget(next, 1);
  column->addLayout(row);
}

// Does not check the range itself: the buttons pass an index already held by step(). At either end
// step() returns the current page, so the press ends here without an animation.
void NumberPicker::showPage(int index) {
  if (index == _page) return;
  _page = index;
  // Stopping also disposes of the old animation, as it was started with DeleteWhenStopped; the
  // QPointer then clears itself, so a finished slide is not touched here.
  if (_slide) _slide->stop();
  _slide = new QPropertyAnimation(_strip, "pos", this);
  _slide->setDuration(kSlideMs);
  _slide->setEasingCurve(QEasingCurve::InCubic);
  // No start value is set, so the slide begins wherever the strip is now, even halfway through an
  // interrupted one. Page 2 in a viewport 500 wide ends at x = -1000.
  _slide->setEndValue(QPoint(-index * _viewport->width(), 0));
  _slide->start(QAbstractAnimation::DeleteWhenStopped);
}

/*
 * Lays out the parts of a settings page in two columns: a row with a title and a framed box, a
 * heading, a scrolling column, and the tab that holds two such columns. The widths of title, box
 * and column all derive from rowWidth(), so they stay in step with the screen. The widgets
 * register their layout and style methods with ScreenWatch and run them once at the end of
 * construction. Subclasses of the row put their control into the box through boxLayout() and steer
 * its look with three flags.
 */
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"

namespace landscape {

// Half the screen, less the landscape frame's margin on its side.
int TerminalPageSettingRow::rowWidth() { return int(ScreenUtil::screenWidth() / 2) - kFrameMargin; }

// The 40 matches the row's two side margins of 20; of the rest the box takes 65 %, the title 30 %,
// and 5 % stays as the gap. On a screen 2048 wide at scale 1, 1024 - 8 = 1016, less 40 is 976, so
// the box is 634 wide and the title 292.
int TerminalPageSettingRow::boxWidth() { return int((rowWidth() - w(40)) * 0.65); }

TerminalPageSettingRow::TerminalPageSettingRow(const QString& key, QString title, QWidget* parent)
    : QWidget(parent), _titleText(std::move(title)) {
  setObjectName(key);
  _title = new QLabel(_titleText, this);
  _title->setObjectName(key + "Title");
  _title->setWordWrap(true);
  _box = new QFrame(this);
  _box->setObjectName(key + "Box");
  _boxRow = new QHBoxLayout(_box);
  _boxRow->setSpacing(0);
  auto* row = new QHBoxLayout(this);
  row->addWidget(_title, 0, Qt::AlignVCenter | Qt::AlignLeft);
  row->addStretch(1);
  row->addWidget(_box, 0, Qt::AlignVCenter);
  KitStyle::inkText(_title, KitStyle::Ink::text);
  ScreenWatch::follow(this, {.language = false}, [this] { _layout(); }, [this] { _restyle(); });
  // Runs before a subclass has put its control into the box, so _layout() must make do with the
  // title and the box alone.
  _layout();
}

void TerminalPageSettingRow::setTitle(QString title) {
  _titleText = std::move(title);
  _title->setText(_titleText);
}

void TerminalPageSettingRow::_layout() {
  const int width = rowWidth();
  setFixedSize(width, hi(kRowHeight));
  layout()->setContentsMargins(wi(20), hi(10), wi(20), hi(10));
  _title->setFixedWidth(int((width - w(40)) * 0.30));
  _box->setFixedSize(boxWidth(), hi(kBoxHeight));
  _boxRow->setContentsMargins(wi(16), 0, wi(10), 0);
  // The font size and corner radius are scaled too, so a new layout needs a new style.
  _restyle();
}

void TerminalPageSettingRow::_restyle() {
  const AppTheme theme = ThemeScope::current();
  _title->setFont(KitStyle::font(theme, spi(kTitleFontSize)));
  using Ink = KitStyle::Ink;
  // Bare beats the other flags; below, white beats plain. A row with a plain box thus turns white
  // on focus and falls back to plain afterwards.
  if (_bare) {
    KitStyle::frame(_box, {.fill = std::nullopt});
    return;
  }
  KitStyle::frame(_box, {.fill = _white ? Ink::cardFill : _plain ? Ink::quietRowFill : Ink::primaryLight,
                         .border = Ink::primary,
                         .radius = ri(10)});
}

void TerminalPageSettingRow::setBoxBare(bool bare) {
  _bare = bare;
  _restyle();
}

void TerminalPageSettingRow::setBoxWhite(bool white) {
  if (_white == white) return;
  _white = white;
  _restyle();
}

void TerminalPageSettingRow::setBoxPlainFill(bool plain) {
  _plain = plain;
  _restyle();
}

TerminalPageSettingTitle::TerminalPageSettingTitle(QString title, QWidget* parent) : QLabel(std::move(title), parent) {
  setObjectName("TerminalPageSettingTitle");
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  KitStyle::inkText(this, KitStyle::Ink::primaryDark);
  ScreenWatch::follow(this, {.language = false}, [this] { _restyle(); }, [this] { _restyle(); });
  _restyle();
}

void TerminalPageSettingTitle::_restyle() {
  setFont(KitStyle::boldFont(ThemeScope::current(), spi(30)));
  setContentsMargins(wi(20), hi(20), wi(20), hi(20));
}

TerminalPageContentPart::TerminalPageContentPart(Side side, const QString& key, QWidget* parent)
    : QScrollArea(parent), _side(side) {
  setObjectName(key);
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scrolled by dragging or the wheel; a bar would take room from the rows.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _content = new QWidget;
  _content->setObjectName(key + "Content");
  // Lets this plain QWidget draw the styled border that _restyle() gives the left column.
  _content->setAttribute(Qt::WA_StyledBackground, true);
  _column = new QVBoxLayout(_content);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);
  if (side == Side::left) _column->addWidget(new WindowsHideKeyboardInvisibleButton(_content));
  _blank = new QWidget(_content);
  _blank->setObjectName(key + "Blank");
  _column->addWidget(_blank);
  _column->addStretch(1);
  setWidget(_content);
  ScreenWatch::follow(this, {.language = false}, [this] { _layout(); }, [this] { _restyle(); });
  _layout();
}

// The blank marks the end of the rows: a new child takes its index and pushes it down. In an empty
// left column, where the keyboard button is 0 and the blank 1, the first child gets 1 and the next
// 2. The column owns the child from here on.
void TerminalPageContentPart::add(QWidget* child) {
  child->setParent(_content);
  _column->insertWidget(_column->indexOf(_blank), child);
}

void TerminalPageContentPart::_layout() {
  setFixedWidth(TerminalPageSettingRow::rowWidth());
  _blank->setFixedHeight(int(ScreenUtil::screenHeight() / 2));
  _restyle();
}

void TerminalPageContentPart::_restyle() {
  const AppTheme theme = ThemeScope::current();
  // The left column is ruled on its right in the primary colour.
  KitStyle::frame(_content, {.fill = std::nullopt,
                             .border = _side == Side::left ? std::optional(KitStyle::Ink::primary) : std::nullopt,
                             .borderEdges = Qt::RightEdge});
  KitStyle::frame(this, {.fill = std::nullopt});
  viewport()->setAutoFillBackground(false);
}

// Takes over both columns, which must not be null. The tab itself comes back without a parent, so
// the caller has to give it one or delete it.
QWidget* terminalPageTwoColumns(const QString& key, TerminalPageContentPart* left, TerminalPageContentPart* right) {
  auto* tab = new QWidget;
  tab->setObjectName(key);
  auto* row = new QHBoxLayout(tab);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  left->setParent(tab);
  right->setParent(tab);
  row->addWidget(left);
  row->addStretch(1);
  row->addWidget(right);
  return tab;
}

}  // namespace landscape

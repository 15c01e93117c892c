/*
 * Builds the frame shared by the table choice dialogs and paints their rows, with most lengths
 * scaled to the card's width. The parts stack in the body in the order in which the add methods
 * are called, so addList must precede addRow, and addDone comes last to put the button at the
 * bottom. A ChoiceRow keeps its own chosen flag and draws its texts and check mark in columns
 * computed from shares. The dialog does not enforce a single choice; that is left to the code that
 * calls setChosen.
 */
#include "ui/shared_widgets/table_dialogs/table_choice_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"

namespace {

constexpr int kChoiceRowGap = 10;

// The x of each column's left edge and its width, for shares of a width (a share of 0 or less
// takes an equal part of what the positive shares leave).
QList<QPair<int, int>> _choiceColumns(const QList<double>& shares, int width) {
  double fixed = 0;
  int flexible = 0;
  for (double s : shares) {
    if (s > 0) fixed += s;
    else ++flexible;
  }
  // Shares {0.5, 0, 0} at width 400 leave 0.5 for two flexible columns, 0.25 each, giving (0,
  // 200), (200, 100) and (300, 100). When the positive shares already reach 1, the flexible
  // columns get width 0.
  const double rest = flexible > 0 ? std::max(0.0, 1 - fixed) / flexible : 0;
  QList<QPair<int, int>> out;
  // The position is summed as a double and cut to whole pixels only on output, so rounding losses
  // do not add up: three equal columns in 100 pixels start at 0, 33 and 66.
  double x = 0;
  for (double s : shares) {
    const double w = (s > 0 ? s : rest) * width;
    out.append({int(x), int(w)});
    x += w;
  }
  return out;
}

}  // namespace

// Missing shares are filled with 0, so that each text has a column and the check mark, if wanted,
// has one after them. Two texts with a mark and shares {0.6} become {0.6, 0, 0}, and the last two
// columns get 0.2 each.
ChoiceRow::ChoiceRow(QStringList texts, QList<double> shares, bool markColumn, int fontSize, QWidget* parent)
    : QAbstractButton(parent), _texts(std::move(texts)), _shares(std::move(shares)), _mark(markColumn),
      _fontSize(fontSize) {
  setCursor(Qt::PointingHandCursor);
  while (_shares.size() < _texts.size() + (_mark ? 1 : 0)) _shares.append(0);
  setFixedHeight(TableChoiceDialog::px(60));
  // Colours are looked up while painting, so a repaint is enough to follow a new theme.
  ScreenWatch::onTheme(this, [this] { update(); });
}

void ChoiceRow::setChosen(bool chosen) {
  // Callers set the flag on all rows at each choice; this keeps unchanged rows from repainting.
  if (_chosen == chosen) return;
  _chosen = chosen;
  update();
}

QSize ChoiceRow::sizeHint() const { return {TableChoiceDialog::px(200), height()}; }

void ChoiceRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const AppTheme& theme = ThemeScope::current();
  // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
  // widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  const int radius = TableChoiceDialog::px(8);
  path.addRoundedRect(box, radius, radius);
  p.fillPath(path, KitStyle::ink(theme, _chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill));
  p.setPen(QPen(KitStyle::ink(theme, _chosen ? KitStyle::Ink::primary : KitStyle::Ink::outline), 1));
  p.drawPath(path);
  const QColor ink = KitStyle::ink(theme, _chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection);
  const QFont font = KitStyle::font(theme, TableChoiceDialog::px(_fontSize));
  p.setFont(font);
  p.setPen(ink);
  const QList<QPair<int, int>> columns = _choiceColumns(_shares, width());
  for (int i = 0; i < _texts.size() && i < columns.size(); ++i) {
    // Leaves 4 pixels free on each side, so a 200-pixel column has 192 for text and longer text is
    // elided. The lower bound keeps very narrow columns from getting a negative width.
    const QRect cell(columns[i].first + 4, 0, std::max(0, columns[i].second - 8), height());
    p.drawText(cell, Qt::AlignCenter, QFontMetrics(font).elidedText(_texts[i], Qt::ElideRight, cell.width()));
  }
  if (_mark && _chosen && columns.size() > _texts.size()) {
    const auto [x, w] = columns[_texts.size()];
    // The mark is a square limited by its column, the row height and the font's line height. In a
    // column without width the side is 0 and nothing is drawn.
    const int side = std::min({w, height() - 4, QFontMetrics(font).height()});
    if (side > 0) {
      const QPixmap glyph = IconProvider::instance().glyph(AppIcons::check, side, ink, devicePixelRatioF());
      p.drawPixmap(QRect(x + (w - side) / 2, (height() - side) / 2, side, side), glyph);
    }
  }
}

double TableChoiceDialog::unit() { return choiceDialogWidth() / 648.0; }

// Rounds to the nearest pixel but never below 1, so small lengths do not vanish on small screens.
// On a 540-wide card, px(60) is 60 * 540 / 648 = 50.
int TableChoiceDialog::px(double units) { return std::max(1, int(std::lround(units * unit()))); }

// A 400 x 800 screen gives min(360, 480) = 360; a 1920 x 1080 one gives min(1728, 648) = 648,
// where one unit is one pixel.
int TableChoiceDialog::choiceDialogWidth() {
  // Nine tenths of a phone's width; on a wide screen no wider than six tenths of its height.
  return int(std::min(ScreenUtil::screenWidth() * 0.9, ScreenUtil::screenHeight() * 0.6));
}

// px and choiceDialogWidth are static, which allows their use here before the base class is
// constructed.
TableChoiceDialog::TableChoiceDialog(QString key, QString title, QWidget* parent)
    : DialogCard({.key = std::move(key),
                  .titleLook = TitleLook::band,
                  .title = std::move(title),
                  .titleHeight = px(58),
                  .titleFontSize = px(20),
                  .radius = px(8),
                  .width = choiceDialogWidth(),
                  .padding = QMargins(px(16), px(12), px(16), px(16)),
                  .spacing = px(10)},
                 parent) {}

QLabel* TableChoiceDialog::addLine(const QString& text, const QString& key, int fontSize) {
  auto* line = new QLabel(text, this);
  line->setObjectName(key);
  line->setWordWrap(true);
  line->setAlignment(Qt::AlignCenter);
  line->setFont(KitStyle::font(ThemeScope::current(), px(fontSize)));
  KitStyle::inkText(line, KitStyle::Ink::primaryDark);
  body()->addWidget(line);
  return line;
}

// Applies the same share rule as the rows, so that captions stand over their columns. The shares
// decide the number of columns: a missing caption leaves an empty label that holds its place, and
// surplus captions are ignored.
void TableChoiceDialog::addHeader(const QStringList& captions, const QList<double>& shares, int fontSize) {
  auto* header = new QWidget(this);
  header->setObjectName(objectName() + QStringLiteral("Header"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int i = 0; i < shares.size(); ++i) {
    auto* caption = new QLabel(i < captions.size() ? captions[i] : QString(), header);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(KitStyle::font(ThemeScope::current(), px(fontSize), QFont::Bold));
    KitStyle::inkText(caption, KitStyle::Ink::secondaryText);
    // Stretch factors in thousandths of the width; a share of 0 shares what is left.
    const double fixed = [&] {
      double f = 0;
      for (double s : shares) f += std::max(0.0, s);
      return f;
    }();
    const int flexible = int(std::count_if(shares.begin(), shares.end(), [](double s) { return s <= 0; }));
    const double share = shares[i] > 0 ? shares[i] : (flexible ? std::max(0.0, 1 - fixed) / flexible : 0);
    // Layout stretch factors are integers, hence the thousandths: shares {0.5, 0, 0} become 500,
    // 250 and 250. The minimum of 1 keeps a factor on a column for which nothing is left.
    row->addWidget(caption, std::max(1, int(share * 1000)));
  }
  body()->addWidget(header);
}

void TableChoiceDialog::addList(const QString& key, int height) {
  _scroll = new QScrollArea(this);
  _scroll->setObjectName(key);
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setWidgetResizable(true);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setFixedHeight(px(height));
  auto* content = new QWidget(_scroll);
  _rows = new QVBoxLayout(content);
  _rows->setContentsMargins(0, 0, 0, 0);
  _rows->setSpacing(px(kChoiceRowGap));
  // This stretch takes up the free height below the rows and keeps them at the top. It must stay
  // the last item, since addRow inserts in front of it.
  _rows->addStretch(1);
  _scroll->setWidget(content);
  KitStyle::clearScroll(_scroll);
  body()->addWidget(_scroll);
}

ChoiceRow* TableChoiceDialog::addRow(const QString& key, const QStringList& texts, const QList<double>& shares,
                                     bool markColumn) {
  if (!_rows) return nullptr;
  auto* row = new ChoiceRow(texts, shares, markColumn, 16, _rows->parentWidget());
  row->setObjectName(key);
  // The last index belongs to the stretch: in an empty list the count is 1 and the first row goes
  // to index 0.
  _rows->insertWidget(_rows->count() - 1, row);
  return row;
}

void TableChoiceDialog::clearRows() {
  // rows() returns a separate list, so taking widgets out of the layout does not disturb this
  // loop.
  for (ChoiceRow* row : rows()) {
    _rows->removeWidget(row);
    // Deletion waits for the event loop, so the list can be cleared even from a row's own click
    // handler. The row has already left the layout and is no longer reported by rows().
    row->deleteLater();
  }
}

QList<ChoiceRow*> TableChoiceDialog::rows() const {
  if (!_rows) return {};
  QList<ChoiceRow*> out;
  // The layout also holds the stretch, whose widget() is null; the cast then gives null and the
  // item is skipped.
  for (int i = 0; i < _rows->count(); ++i)
    if (auto* row = qobject_cast<ChoiceRow*>(_rows->itemAt(i)->widget())) out.append(row);
  return out;
}

Button* TableChoiceDialog::addDone(const QString& key, std::function<void()> onPressed) {
  _done = new Button({.key = key,
                      .height = px(62),
                      .onPressed = std::move(onPressed),
                      .radius = px(10),
                      .text = i18n("done"),
                      .fontSize = px(18),
                      .backgroundInk = KitStyle::Ink::primary,
                      .textInk = KitStyle::Ink::onPrimary},
                     this);
  body()->addWidget(_done);
  return _done;
}

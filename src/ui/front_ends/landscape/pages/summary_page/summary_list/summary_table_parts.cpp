/*
 * Builds the small widgets that the summary's tables are put together from: text cells, divider
 * lines and a row that reacts to a tap. Cells let mouse events through, so a tap on the text of a
 * cell placed in a PressArea lands on that row.
 */
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_table_parts.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape::SummaryTableParts {

QString capitalized(const QString& text) {
  if (text.isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1);
}

QLabel* cell(QWidget* parent, const QString& text, int fontSize, int weight) {
  auto* label = new QLabel(text, parent);
  label->setObjectName("SummaryTableCell");
  label->setFont(KitStyle::font(ThemeScope::current(), fontSize, weight));
  label->setContentsMargins(wi(10), 0, wi(10), 0);
  label->setMinimumWidth(1);
  // Ignored leaves the text's own width out of the layout, so a long text cannot widen its column.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

QFrame* divider(QWidget* parent, int height, KitStyle::Ink ink) {
  auto* line = new QFrame(parent);
  line->setObjectName("SummaryTableDivider");
  line->setFixedHeight(height);
  KitStyle::fill(line, ink);
  return line;
}

PressArea::PressArea(std::function<void()> onPress, QWidget* parent) : QWidget(parent), _onPress(std::move(onPress)) {
  setAttribute(Qt::WA_StyledBackground);
  setCursor(Qt::PointingHandCursor);
}

// The left button must be released while still inside the row, so sliding off before letting go
// cancels the tap. An empty action is skipped.
void PressArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onPress) _onPress();
}

void PressArea::paintEvent(QPaintEvent*) {
  // Style sheets (a selected row's fill) apply to a plain widget subclass only when it paints.
  QStyleOption option;
  option.initFrom(this);
  QPainter p(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
}

}  // namespace landscape::SummaryTableParts

/*
 * Lays out one check from a ready-made Content, with all texts and amounts already formatted by
 * the caller. The constructor does all the work: the heading and footer stay fixed, while the
 * blocks of rows between them scroll. The card keeps no copy of the content, so showing other data
 * means making a new card. Object names are derived from the content's key and row prefix, which
 * lets the cards of one page be told apart.
 */
#include "ui/front_ends/landscape/pages/split_check_page/views/split_preview_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/front_ends/landscape/widgets/order_preview/order_stamps.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

namespace {

QLabel* _previewLabel(const QString& text, const QFont& font, KitStyle::Ink ink, Qt::Alignment align, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setAlignment(align);
  // The body has no horizontal scroll bar, so long names must wrap and make the row taller.
  label->setWordWrap(true);
  KitStyle::inkText(label, ink);
  return label;
}

QFrame* _previewRule(QWidget* parent) {
  auto* rule = new QFrame(parent);
  rule->setObjectName("SplitPreviewBreakLine");
  // Keeps the rule at least 3 pixels high however small the screen scale is.
  rule->setFixedHeight(std::max(3, hi(6)));
  KitStyle::fill(rule, KitStyle::Ink::strongText);
  return rule;
}

}  // namespace

SplitPreviewCard::SplitPreviewCard(Content content, QWidget* parent) : QFrame(parent) {
  setObjectName(content.key);
  setAttribute(Qt::WA_StyledBackground);
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::divider, .radius = 6});
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(16), hi(12), wi(16), hi(12));
  column->setSpacing(hi(8));

  auto* heading = _previewLabel(content.heading, KitStyle::boldFont(theme, spi(30)), KitStyle::Ink::primaryDark,
                                Qt::AlignCenter, this);
  heading->setObjectName(content.key + "Heading");
  column->addWidget(heading);

  // The lines scroll; the stamp lies over them.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(content.key + "Body");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* area = new QWidget(scroll);
  area->setObjectName(content.key + "Lines");
  KitStyle::cardFill(area);
  // A grid is used because it allows two widgets in one cell: the lines and the stamp both go to
  // row 0, column 0. The area grows with the lines, so the stamp scrolls along with them.
  auto* overlay = new QGridLayout(area);
  overlay->setContentsMargins(0, 0, 0, 0);
  auto* lines = new QWidget(area);
  auto* rowsColumn = new QVBoxLayout(lines);
  rowsColumn->setContentsMargins(0, 0, 0, 0);
  rowsColumn->setSpacing(hi(10));
  // The fallback covers callers that leave the prefix empty; the line id is appended to either one
  // to name a row.
  const QString prefix = content.rowKeyPrefix.isEmpty() ? QStringLiteral("SplitPreviewRow") : content.rowKeyPrefix;
  const int amountStretch = content.amountPercent;
  for (const Block& block : content.blocks) {
    if (!block.title.isEmpty())
      rowsColumn->addWidget(_previewLabel(block.title, KitStyle::boldFont(theme, spi(26)), KitStyle::Ink::text,
                                          Qt::AlignLeft | Qt::AlignVCenter, lines));
    for (const SplitPreviewRow& r : block.rows) {
      // For a break line the row's other fields are ignored and no cells are made.
      if (r.breakLine) {
        rowsColumn->addWidget(_previewRule(lines));
        continue;
      }
      auto* row = new QWidget(lines);
      row->setObjectName(prefix + r.lineId);
      auto* cells = new QHBoxLayout(row);
      cells->setContentsMargins(0, 0, 0, 0);
      cells->setSpacing(wi(8));
      auto* quantity = _previewLabel(r.quantity, KitStyle::boldFont(theme, spi(24)), KitStyle::Ink::text,
                                     Qt::AlignLeft | Qt::AlignTop, row);
      quantity->setObjectName("SplitPreviewQuantity");
      auto* text = new QWidget(row);
      auto* textColumn = new QVBoxLayout(text);
      textColumn->setContentsMargins(0, 0, 0, 0);
      textColumn->setSpacing(hi(2));
      auto* name = _previewLabel(r.name, KitStyle::boldFont(theme, spi(24)), KitStyle::Ink::text,
                                 Qt::AlignLeft | Qt::AlignTop, text);
      name->setObjectName("SplitPreviewName");
      textColumn->addWidget(name);
      for (const QString& sub : r.subLines) {
        auto* subLabel = _previewLabel(sub, KitStyle::font(theme, spi(20)), KitStyle::Ink::secondaryText,
                                       Qt::AlignLeft | Qt::AlignTop, text);
        subLabel->setObjectName("SplitPreviewSubLine");
        textColumn->addWidget(subLabel);
      }
      auto* amount = _previewLabel(r.amount, KitStyle::boldFont(theme, spi(24)), KitStyle::Ink::text,
                                   Qt::AlignRight | Qt::AlignTop, row);
      amount->setObjectName("SplitPreviewAmount");
      cells->addWidget(quantity, 10);
      // The name cell takes what the other two leave: an amount share of 18 gives 100 - 10 - 18 =
      // 72, and 19 gives 71. The amount share has to stay below 90, or this cell has no stretch
      // left.
      cells->addWidget(text, 100 - 10 - amountStretch);
      cells->addWidget(amount, amountStretch);
      rowsColumn->addWidget(row);
    }
  }
  // Takes up the spare height, so a short check keeps its rows at the top instead of spreading
  // them out.
  rowsColumn->addStretch();
  overlay->addWidget(lines, 0, 0);
  if (content.paid) {
    // Created after the lines widget under the same parent, so it is stacked above it. Making it
    // earlier would put the stamp behind the rows.
    auto* stamp = new PaidStamp(-15, 0.7, area);
    stamp->setObjectName("PaidStamp");
    overlay->addWidget(stamp, 0, 0);
  }
  scroll->setWidget(area);
  column->addWidget(scroll, 1);

  // Added to the card's own column and not to the scrolling area, so the subtotal stays in view
  // however long the check is. The pointer is kept for footer(), while the card owns the label as
  // its parent.
  _footer = _previewLabel(content.footer, KitStyle::boldFont(theme, spi(36)), KitStyle::Ink::primaryDark,
                          Qt::AlignRight | Qt::AlignVCenter, this);
  _footer->setObjectName(content.key + "Subtotal");
  column->addWidget(_footer);
}

}  // namespace landscape

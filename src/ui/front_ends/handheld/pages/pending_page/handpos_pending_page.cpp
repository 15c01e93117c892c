/*
 * Shows a header bar and a centred note with the page's path, all made again from nothing at each
 * build.
 */
#include "ui/front_ends/handheld/pages/pending_page/handpos_pending_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"

namespace handpos {

HandposPendingPage::HandposPendingPage(QString path, QWidget* parent) : PageBase(parent), _path(std::move(path)) {
  setObjectName("HandposPendingPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
}

void HandposPendingPage::build() {
  // The old layout goes first, because a widget takes a new layout only when it has none.
  delete layout();
  // Direct children only: deleting each of them deletes what it holds, and a recursive list would
  // name widgets already gone by the time their turn came.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  HandposHeaderBar::Options bar;
  bar.onBack = [this] { HandposHeaderBar::closePage(this); };
  bar.showHome = bar.showClock = bar.showStaff = true;
  column->addWidget(new HandposHeaderBar(std::move(bar), this));
  auto* note = new QLabel(QStringLiteral("This page (%1) is not in this version of the hand-held yet.").arg(_path), this);
  note->setObjectName("HandposPendingPageNote");
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  QFont font = note->font();
  font.setPixelSize(spi(20));
  note->setFont(font);
  KitStyle::inkText(note, KitStyle::Ink::secondaryText);
  // One part of the free height above the note and two below, which puts it above the middle.
  column->addStretch(1);
  column->addWidget(note);
  column->addStretch(2);
}

}  // namespace handpos

/*
 * Shows a centred note and a Back button, made anew from the stored options each time build()
 * runs.
 */
#include "ui/shared_pages/pending_page/pending_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"

PendingPage::PendingPage(Options options, QWidget* parent) : PageBase(parent), _options(std::move(options)) {
  setObjectName(_options.objectName);
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
}

void PendingPage::build() {
  // A widget refuses a second layout while it has one, so the old one goes first. Deleting it
  // leaves the widgets alive, hence the next line, which takes direct children only: deeper ones
  // die with their parents and would otherwise be deleted twice.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(60), hi(60), wi(60), hi(60));
  auto* note = new QLabel(
      QStringLiteral("This page (%1) is not in this version of the %2 yet.").arg(_options.page, _options.frontEnd), this);
  note->setObjectName(_options.objectName + QStringLiteral("Note"));
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  note->setFont(KitStyle::font(ThemeScope::current(), spi(_options.noteFontSize)));
  KitStyle::inkText(note, KitStyle::Ink::secondaryText);
  PrimaryColorButton::Options back;
  back.key = _options.objectName + QStringLiteral("Back");
  back.text = _options.backText;
  back.fontSize = spi(_options.backFontSize);
  back.width = wi(_options.backWidth);
  back.height = hi(_options.backHeight);
  back.onPressed = [this] {
    Navigator* nav = Navigator::of(this);
    if (!nav) return;
    // With nothing below and no start function, the button does nothing.
    if (nav->canPop()) nav->maybePop();
    else if (_options.start) nav->replaceAll({_options.start()});
  };
  // Stretches of 1 above and 2 below put the content above the middle: 300 spare pixels split into
  // 100 and 200.
  column->addStretch(1);
  column->addWidget(note);
  column->addSpacing(hi(40));
  column->addWidget(new PrimaryColorButton(back, this), 0, Qt::AlignHCenter);
  column->addStretch(2);
}

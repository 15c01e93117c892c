#include "ui/front_ends/tablet/pages/pending_page/tablet_pending_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace tablet {

TabletPendingPage::TabletPendingPage(QString routeName, QWidget* parent)
    : PageBase(parent), _routeName(std::move(routeName)) {
  setObjectName("TabletPendingPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
}

void TabletPendingPage::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(60), hi(60), wi(60), hi(60));
  auto* note = new QLabel(QStringLiteral("This page (%1) is not in this version of the tablet yet.").arg(_routeName), this);
  note->setObjectName("TabletPendingPageNote");
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  note->setFont(KitStyle::font(ThemeScope::current(), spi(36)));
  KitStyle::inkText(note, KitStyle::Ink::secondaryText);
  auto* back = new PrimaryColorButton({.key = QStringLiteral("TabletPendingPageBack"),
                                       .text = i18n(QStringLiteral("back")),
                                       .fontSize = spi(28),
                                       .width = wi(300),
                                       .height = hi(80),
                                       .onPressed =
                                           [this] {
                                             Navigator* nav = Navigator::of(this);
                                             if (!nav) return;
                                             if (nav->canPop()) nav->maybePop();
                                             else nav->replaceAll({TabletOrderRouter::main()});
                                           }},
                                      this);
  column->addStretch(1);
  column->addWidget(note);
  column->addSpacing(hi(40));
  column->addWidget(back, 0, Qt::AlignHCenter);
  column->addStretch(2);
}

}  // namespace tablet

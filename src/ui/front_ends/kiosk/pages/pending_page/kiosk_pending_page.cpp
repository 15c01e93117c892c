#include "ui/front_ends/kiosk/pages/pending_page/kiosk_pending_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"

namespace kiosk {

KioskPendingPage::KioskPendingPage(QString path, QWidget* parent) : PageBase(parent), _path(std::move(path)) {
  setObjectName("KioskPendingPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
}

void KioskPendingPage::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(60), hi(60), wi(60), hi(60));
  auto* note = new QLabel(QStringLiteral("This page (%1) is not in this version of the kiosk yet.").arg(_path), this);
  note->setObjectName("KioskPendingPageNote");
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  note->setFont(KitStyle::font(ThemeScope::current(), spi(40)));
  KitStyle::inkText(note, KitStyle::Ink::secondaryText);
  column->addStretch(1);
  column->addWidget(note);
  PrimaryColorButton::Options back;
  back.key = QStringLiteral("KioskPendingPageBack");
  back.text = QStringLiteral("Back");
  back.fontSize = spi(36);
  back.width = wi(400);
  back.height = hi(100);
  back.onPressed = [this] {
    if (Navigator* nav = Navigator::of(this); nav && nav->canPop()) nav->maybePop();
    else if (nav) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
  };
  column->addSpacing(hi(40));
  column->addWidget(new PrimaryColorButton(back, this), 0, Qt::AlignHCenter);
  column->addStretch(2);
}

}  // namespace kiosk

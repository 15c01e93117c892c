/*
 * Sends the kiosk to the log-in or the attract page, depending on the stored branch. The
 * constructor queues init(), which makes the choice once and replaces the whole stack; until then
 * build() shows a spinner.
 */
#include "ui/front_ends/kiosk/pages/main_page/kiosk_main_page.h"

#include <QPointer>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"

namespace kiosk {

KioskMainPage::KioskMainPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskMainPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
  // Decided once the page lies on its navigator.
  QPointer<KioskMainPage> self(this);
  QMetaObject::invokeMethod(this, [self] { if (self) self->init(); }, Qt::QueuedConnection);
}

void KioskMainPage::build() {
  // The old layout is deleted first, since a widget that has one refuses another.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  if (_done) return;
  auto* spinner = new SpinnerRing(this, [] { return wi(80); }, [] { return KitStyle::ink(KitStyle::Ink::primary); },
                                  [] { return wi(8); });
  spinner->setObjectName("KioskMainPageSpinner");
  spinner->setMinimumSize(wi(100), wi(100));
  column->addStretch(1);
  column->addWidget(spinner, 0, Qt::AlignCenter);
  column->addStretch(1);
}

void KioskMainPage::init() {
  if (_started) return;
  _started = true;
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  const std::optional<Branch> branch = LocalStorage::branch();
  // A missing branch, a missing id and an empty id all lead to the log-in page.
  const bool hasBranch = branch && branch->id && !branch->id->isEmpty();
  // Set before the stack changes, so a build during the switch leaves the page blank instead of
  // starting a new spinner.
  _done = true;
  nav->replaceAll({RouteSettings::named(hasBranch ? QStringLiteral("KioskHomeRoute") : QStringLiteral("LoginRoute"))});
}

}  // namespace kiosk

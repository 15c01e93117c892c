/*
 * Shows a centred spinner while the start route is being decided. The first build queues a single
 * step on the event loop, which picks the path, starts the terminal's registration if a branch is
 * stored, and replaces the route stack.
 */
#include "ui/front_ends/tablet/tablet_main_page.h"

#include <QPointer>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "services/store/terminal/terminal_service.h"
#include "services/theme_service/theme_service.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/spawn.h"

namespace tablet {

TabletOrderMainPage::TabletOrderMainPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TabletOrderMainPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
}

// The branch check comes first, so a branded tablet without a branch id still gets "/login".
QString TabletOrderMainPage::startPath() {
  const std::optional<Branch> branch = LocalStorage::branch();
  if (!branch || !branch->id || branch->id->isEmpty()) return QStringLiteral("/login");
  if (ThemeService::isBrandedTablet()) return QStringLiteral("/vq-home");
  return QStringLiteral("/home");
}

void TabletOrderMainPage::build() {
  // A widget holds one layout at a time, and deleting it leaves the child widgets alive, so a
  // rebuild removes both.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  auto* ring = new SpinnerRing(
      this, [] { return wi(80); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(8); });
  ring->setFixedSize(wi(100), wi(100));
  ring->setObjectName("TabletOrderMainPageProgress");
  column->addStretch(1);
  column->addWidget(ring, 0, Qt::AlignCenter);
  column->addStretch(1);
  // A later build renews the spinner but must not navigate a second time.
  if (_started) return;
  _started = true;
  // After the route is on the stack: the replacement must not run inside the push that built us.
  QPointer<TabletOrderMainPage> self(this);
  QMetaObject::invokeMethod(
      this, [self] { if (self) self->_init(); }, Qt::QueuedConnection);
}

void TabletOrderMainPage::_init() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  const QString path = startPath();
  if (path != QLatin1String("/login")) {
    // Its own service, outside the providers; a failure is reported by the service.
    auto terminal = std::make_shared<TerminalService>();
    // The service is a parameter, not a capture: the coroutine frame keeps its own shared_ptr,
    // while a capture would die with the temporary lambda.
    spawn([](std::shared_ptr<TerminalService> service) -> QCoro::Task<> { co_await service->registerTerminal(); }(terminal),
          nullptr);
  }
  nav->replaceAll({RouteSettings::named(path)});
}

}  // namespace tablet

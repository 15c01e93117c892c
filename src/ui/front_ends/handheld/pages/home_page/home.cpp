/*
 * Runs the start sequence of the hand-held and picks the page that follows. The constructor draws
 * the empty page and spawns _loadData(), which reads the stored branch, sets _loading and awaits
 * the store data. build() draws from that one flag, so each change of it is followed by a call of
 * build(). Both outcomes leave through _goOn(), which changes the route from a timer and not from
 * inside the running step.
 */
#include "ui/front_ends/handheld/pages/home_page/home.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "services/store/data/data_service.h"
#include "services/store/terminal/terminal_service.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"

namespace handpos {
namespace {

// A turning ring in the theme's primary colour, on the program's clock.
class HomeProgressRing : public QWidget {
 public:
  explicit HomeProgressRing(QWidget* parent) : QWidget(parent) {
    setObjectName("HomeProgressRing");
    // Each tick adds 24 degrees, so a full turn takes 360 / 24 = 15 ticks of 50 ms, which is 750
    // ms.
    _turn = Clock::instance().repeating(50, this, [this] {
      _angle = (_angle + 24) % 360;
      update();
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 8 pixels keep the pen inside the widget, as half its width falls outside the ring. A 56
    // pixel widget gives side 48 and a pen of 4, so 2 of the 4 spare pixels on each side are used.
    const int side = qMin(width(), height()) - 8;
    QPen pen(KitStyle::ink(KitStyle::Ink::primary), qMax(3, side / 10), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRect ring((width() - side) / 2, (height() - side) / 2, side, side);
    // drawArc counts in sixteenths of a degree and anticlockwise, so the negated start turns the
    // ring clockwise; the arc spans 270 degrees and leaves a quarter open.
    painter.drawArc(ring, -_angle * 16, 270 * 16);
  }

 private:
  int _angle = 0;
  TimerHandle _turn;
};

}  // namespace

Home::Home(QWidget* parent) : PageBase(parent) {
  setObjectName("Home");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
  spawn(_loadData(), this);
}

void Home::build() {
  delete layout();
  // Only direct children are listed, because deleting one deletes its own children too; a
  // recursive list would then hold dangling pointers.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  if (!_loading) return;
  auto* ring = new HomeProgressRing(this);
  ring->setFixedSize(wi(56), wi(56));
  column->addStretch(1);
  column->addWidget(ring, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

void Home::_goOn(const QString& path) {
  // After the current frame, so that the page that asked has finished building.
  QPointer<Home> self(this);
  Clock::instance().singleShot(0, this, [self, path] {
    if (!self) return;
    if (Navigator* nav = Navigator::of(self)) nav->pushAndRemoveUntil(RouteSettings::named(path), Navigator::none());
  });
}

QCoro::Task<bool> Home::_loadData() {
  QPointer<Home> self(this);
  const std::optional<Branch> branch = LocalStorage::branch();
  // A branch without an id, or with an empty one, counts as no branch.
  if (!branch || !branch->id || branch->id->isEmpty()) {
    _goOn(QStringLiteral("/login"));
    co_return false;
  }
  _loading = true;
  build();
  // The terminal's name, not awaited: a failure is logged by the service and the start goes on.
  auto terminal = std::make_shared<TerminalService>();
  // The service is passed as a parameter and not captured: the coroutine's frame then holds it
  // until the registration ends, while the lambda itself is gone after this statement.
  spawn([](std::shared_ptr<TerminalService> service) -> QCoro::Task<> {
    co_await service->registerTerminal(false, true);
  }(terminal), nullptr);
  const bool loaded = co_await DataService::read()->getDataFromPos();
  // The page may have gone during the load; from here on members are touched only while it lives.
  if (!self) co_return loaded;
  _loading = false;
  build();
  _goOn(loaded ? QStringLiteral("/passcode") : QStringLiteral("/login"));
  co_return loaded;
}

}  // namespace handpos

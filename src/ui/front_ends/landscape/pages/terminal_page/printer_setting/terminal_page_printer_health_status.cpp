/*
 * Draws a small dot that tells whether one printer address answers. The health check's state is
 * turned into a look by lookOf, and _refresh stores that look, sizes the dot and starts or stops
 * the pulse. Painting uses only the stored look and the current pulse value, so a change in the
 * check shows up only after _refresh, which the screen watch on the health check's provider calls.
 */
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_printer_health_status.h"

#include <QPainter>
#include <QVariantAnimation>

#include "services/device_health_check_service/device_health_check_service.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"

namespace landscape {

TerminalPagePrinterHealthStatus::TerminalPagePrinterHealthStatus(QString ip, QWidget* parent)
    : QWidget(parent), _ip(std::move(ip)) {
  setObjectName("TerminalPagePrinterHealthStatus");
  // Mouse events pass through the dot to whatever lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  _animation = new QVariantAnimation(this);
  _animation->setStartValue(0.0);
  // The middle key makes one loop run from 0 to 1 and back to 0: 2000 ms in all, 1000 ms each way.
  // A loop count of -1 repeats it until stop().
  _animation->setKeyValueAt(0.5, 1.0);
  _animation->setEndValue(0.0);
  _animation->setDuration(2 * kPulseMs);
  _animation->setEasingCurve(QEasingCurve::InOutQuad);
  _animation->setLoopCount(-1);
  connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    _pulse = v.toDouble();
    update();
  });
  ScreenWatch::follow(this, {.holders = {QString::fromLatin1(DeviceHealthCheckService::kProviderName)}, .language = false},
                      [this] { _refresh(); });
  _refresh();
}

// The order of the tests decides the result. Loading and error come before value() is read, and a
// failed check is reported even for an empty address. If the service cannot be read, the dot stays
// blank and a warning is logged.
TerminalPagePrinterHealthStatus::Look TerminalPagePrinterHealthStatus::lookOf(const QString& ip) {
  std::shared_ptr<DeviceHealthCheckService> service;
  try {
    service = Providers::read<DeviceHealthCheckService>(DeviceHealthCheckService::kProviderName);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "health dot: no health check:" << e.what();
    return Look::none;
  }
  const AsyncValue<DeviceHealthMap>& state = service->state();
  if (state.isLoading()) return Look::none;
  if (state.hasError()) return Look::checkFailed;
  if (ip.isEmpty()) return Look::none;
  for (const auto& [address, reachable] : state.value())
    if (address == ip) return reachable ? Look::reachable : Look::unreachable;
  return Look::none;
}

bool TerminalPagePrinterHealthStatus::isPulsing() const {
  return _animation->state() == QAbstractAnimation::Running;
}

void TerminalPagePrinterHealthStatus::_refresh() {
  _look = lookOf(_ip);
  setFixedSize(sizeHint());
  if (_look == Look::reachable) {
    // A dot that was already reachable carries on with its pulse, so repeated check results do not
    // make it jump.
    if (!isPulsing()) _animation->start();
  } else {
    _animation->stop();
  }
  update();
}

QSize TerminalPagePrinterHealthStatus::sizeHint() const {
  const int side = ri(kDotSize);
  return {side, side};
}

void TerminalPagePrinterHealthStatus::paintEvent(QPaintEvent*) {
  // Nothing is painted, but the widget keeps its fixed size, so the header does not shift when a
  // dot appears.
  if (_look == Look::none) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF all = rect();
  const QPointF centre = all.center();
  const double side = std::min(all.width(), all.height());
  switch (_look) {
    case Look::reachable: {
      // With a side of 30 the halo's radius grows from 0 to 15 over a core of radius 7.5, so it
      // shows only while the pulse is above 0.5.
      const double halo = side / 2 * _pulse;
      p.setBrush(QColor(0xA5, 0xD6, 0xA7, 160));  // light green
      p.drawEllipse(centre, halo, halo);
      p.setBrush(QColor(0x66, 0xBB, 0x6A));  // green 400
      p.drawEllipse(centre, side / 4, side / 4);
      break;
    }
    case Look::unreachable:
      p.setBrush(QColor(0xE5, 0x39, 0x35));
      p.drawEllipse(centre, side / 4, side / 4);
      break;
    case Look::checkFailed:
      p.setBrush(QColor(0xFD, 0xD8, 0x35));
      p.drawEllipse(centre, side / 4, side / 4);
      break;
    case Look::none:
      break;
  }
}

}  // namespace landscape

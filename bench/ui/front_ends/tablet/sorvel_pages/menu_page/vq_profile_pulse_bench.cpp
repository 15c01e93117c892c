// The CPU the member profile's six pulsing pictures take while the screen is otherwise idle:
// the two stars of the band and the four decorations of the points card, as the profile shows
// them, with the event loop running for 250 ms of wall time each round; beside the named
// baseline "ConstantRepaint30fps", the same six pictures repainted every 33 ms by a timer that
// never rests. Goal: the pulses cost at most the baseline (ratio <= 1.00). Printed also: the
// pulses' CPU as a share of one core, and the frames they drew.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>

#include <cstdio>
#include <ctime>
#include <memory>

#include "ui/front_ends/tablet/widgets/pulse_zoom/pulse_zoom.h"
#include "utils/async/clock.h"

namespace {

constexpr qint64 kRoundMs = 250;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QImage star(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(200, 30, 40));
  p.setPen(Qt::NoPen);
  p.drawEllipse(image.rect().adjusted(side / 4, side / 4, -side / 4, -side / 4));
  return image;
}

// The six pulses of the profile: width, pulse, delay, pause and largest scale.
struct Pulse {
  int width;
  qint64 pulse, delay, pause;
  double largest;
};
constexpr Pulse kPulses[6] = {{25, 2200, 0, 0, 1.3},    {20, 2000, 0, 0, 1.3},    {45, 1000, 0, 2000, 1.5},
                              {23, 1000, 0, 2000, 1.5}, {44, 1000, 2000, 0, 1.8}, {18, 1000, 2000, 0, 1.8}};

struct Setup {
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QApplication> app;
  Setup() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  }
};
Setup& setup() {
  static Setup* s = new Setup;
  return *s;
}

// A picture that a timer repaints at 30 frames a second, whether it moves or not.
class Repainted : public QWidget {
 public:
  Repainted(QImage picture, QWidget* parent) : QWidget(parent), _picture(std::move(picture)) {
    setFixedSize(_picture.size() * 2);
  }
  int frames = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(rect(), _picture);
    ++frames;
  }

 private:
  QImage _picture;
};

struct Timing {
  double cpu = 0, wall = 0;
  qint64 frames = 0;
  double share() const { return wall > 0 ? cpu / wall : 0; }
};
Timing _baseline, _pulses;

// The event loop, sleeping between events, for that much wall time.
void runFor(qint64 ms) {
  QEventLoop loop;
  Clock::instance().singleShot(ms, &loop, [&] { loop.quit(); });
  loop.exec();
}

void BM_ConstantRepaint30fps(benchmark::State& state) {
  setup();
  QWidget window;
  window.resize(600, 300);
  QList<Repainted*> pictures;
  for (int i = 0; i < 6; ++i) {
    auto* picture = new Repainted(star(kPulses[i].width * 2), &window);
    picture->move(20 + i * 90, 100);
    pictures << picture;
  }
  window.show();
  TimerHandle timer = Clock::instance().repeating(33, &window, [&] {
    for (auto* p : pictures) p->update();
  });
  runFor(100);
  for (auto _ : state) {
    const double c0 = cpuSeconds();
    runFor(kRoundMs);
    _baseline.cpu += cpuSeconds() - c0;
    _baseline.wall += kRoundMs / 1000.0;
  }
  timer.cancel();
  for (auto* p : pictures) _baseline.frames += p->frames;
  state.counters["cpu_share"] = _baseline.share();
}

void BM_ProfilePulses(benchmark::State& state) {
  setup();
  QWidget window;
  window.resize(600, 300);
  QList<tablet::PulseZoom*> pulses;
  for (int i = 0; i < 6; ++i) {
    const Pulse& p = kPulses[i];
    auto* pulse = new tablet::PulseZoom({.picture = star(p.width * 2),
                                         .width = p.width * 2,
                                         .pulseMs = p.pulse,
                                         .delayMs = p.delay,
                                         .pauseMs = p.pause,
                                         .maxScale = p.largest},
                                        &window);
    pulse->move(20 + i * 90, 100);
    pulses << pulse;
  }
  window.show();
  runFor(100);
  for (auto _ : state) {
    const double c0 = cpuSeconds();
    runFor(kRoundMs);
    _pulses.cpu += cpuSeconds() - c0;
    _pulses.wall += kRoundMs / 1000.0;
  }
  for (auto* p : pulses) _pulses.frames += p->frames();
  state.counters["cpu_share"] = _pulses.share();
  if (_baseline.wall > 0 && _baseline.share() > 0)
    std::printf("profile pulses: %.2f %% of a core, %lld frames; baseline ConstantRepaint30fps %.2f %% of a core, %lld "
                "frames; ratio %.2f (goal <= 1.00)\n",
                100 * _pulses.share(), static_cast<long long>(_pulses.frames), 100 * _baseline.share(),
                static_cast<long long>(_baseline.frames), _pulses.share() / _baseline.share());
}

BENCHMARK(BM_ConstantRepaint30fps)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(BM_ProfilePulses)->Unit(benchmark::kMillisecond)->Iterations(16);

}  // namespace

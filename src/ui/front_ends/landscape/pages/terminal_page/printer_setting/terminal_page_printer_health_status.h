#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace landscape {

// The reachability dot of one address, from the device health check
// ("deviceHealthCheckServiceProvider"): nothing while the first check runs, yellow when the
// check failed, nothing for an empty address or one the last result does not hold, a green dot
// (green 400) over a light-green dot pulsing from 0 to full size and back (ease in and out,
// 1 s each way) for a reachable address, and red for an unreachable one.
class TerminalPagePrinterHealthStatus : public QWidget {
  Q_OBJECT
 public:
  enum class Look { none, checkFailed, reachable, unreachable };
  static constexpr int kDotSize = 30;  // design units
  static constexpr int kPulseMs = 1000;

  explicit TerminalPagePrinterHealthStatus(QString ip, QWidget* parent = nullptr);

  Look look() const { return _look; }
  bool isPulsing() const;
  double pulse() const { return _pulse; }
  // The look for an address from the check's state.
  static Look lookOf(const QString& ip);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _refresh();

  QString _ip;
  Look _look = Look::none;
  double _pulse = 0;
  QVariantAnimation* _animation = nullptr;
};

}  // namespace landscape

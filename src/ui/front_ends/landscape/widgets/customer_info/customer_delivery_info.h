#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

#include "utils/async/providers.h"

class QLabel;
class QVBoxLayout;

namespace landscape {

class CustomerRouteModes;

// The route from the store to the customer as text: distance and estimated travel time by the
// chosen mode, asked of the maps directions service with the store's maps key. It follows the
// shared address map state; only the newest request's answer is shown (a request counter
// numbers them), and a failed or unusable answer shows nothing. "Cancel" closes the panel.
class CustomerDeliveryInfo : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTextSize = 35;

  explicit CustomerDeliveryInfo(QWidget* parent = nullptr);

  const QString& travelMode() const { return _mode; }
  void setTravelMode(const QString& mode);
  bool isLoading() const { return _loading; }
  const std::optional<QString>& distance() const { return _distance; }
  const std::optional<QString>& duration() const { return _duration; }
  int requestCounter() const { return _counter; }

 private:
  void _effect();
  QCoro::Task<> _fetchRoute(int number, double originLat, double originLng, double lat, double lng, QString mode,
                            QString key);
  void _show();

  QString _mode;
  std::optional<QString> _distance;
  std::optional<QString> _duration;
  bool _loading = false;
  int _counter = 0;
  bool _ran = false;
  std::optional<double> _lastLat, _lastLng;
  QString _lastMode;
  CustomerRouteModes* _modes = nullptr;
  QWidget* _spinner = nullptr;
  QLabel* _distanceLine = nullptr;
  QLabel* _durationLine = nullptr;
  ProviderWatch _watch;
};

}  // namespace landscape

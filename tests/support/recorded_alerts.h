#pragma once

#include <QList>
#include <QString>

#include "utils/alert_sink.h"

// Records every report of the services: installed for its lifetime, and the previous sink
// put back afterwards. `failed` and `toasts` hold the texts of those two kinds (with each
// toast's placement in `centred`); `events` holds every report in order, by kind.
class RecordedAlerts : public AlertSink {
 public:
  struct Event {
    QString kind;  // "failed", "success", "info", "loading", "dismiss", "toast"
    QString message;
    bool operator==(const Event&) const = default;
  };

  RecordedAlerts() : _previous(AlertSink::installed()) { AlertSink::install(this); }
  ~RecordedAlerts() override { AlertSink::install(_previous); }
  RecordedAlerts(const RecordedAlerts&) = delete;
  RecordedAlerts& operator=(const RecordedAlerts&) = delete;

  void showFailed(const QString& m) override {
    failed.append(m);
    events.append({"failed", m});
  }
  void showSuccess(const QString& m) override { events.append({"success", m}); }
  void showInfo(const QString& m) override { events.append({"info", m}); }
  void showLoading(const QString& m, MaskType) override { events.append({"loading", m}); }
  void dismissLoading() override { events.append(Event{"dismiss", {}}); }
  void showToast(const QString& m, int, ToastPosition position) override {
    toasts.append(m);
    centred.append(position == ToastPosition::center);
    events.append({"toast", m});
  }

  bool none() const { return failed.isEmpty() && toasts.isEmpty(); }
  QList<QString> messages(const QString& kind) const {
    QList<QString> out;
    for (const auto& e : events)
      if (e.kind == kind) out.append(e.message);
    return out;
  }

  QList<QString> failed;
  QList<QString> toasts;
  QList<bool> centred;
  QList<Event> events;

 private:
  AlertSink* _previous;
};

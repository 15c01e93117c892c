/*
 * Turns each alert call into a kind-and-message record appended to one list in call order, so a
 * test can compare both what was shown and in which sequence. The constructor reads the sink in
 * force before it puts itself in its place, so nested instances must be destroyed in reverse order
 * of creation.
 */
#pragma once

#include <QList>
#include <QString>

#include "utils/alert_sink.h"

// Records every report; installs itself for its lifetime and restores the
// previous sink afterwards.
class FakeAlertSink : public AlertSink {
 public:
  struct Event {
    QString kind;  // "failed", "success", "info", "loading", "dismiss", "toast"
    QString message;
    bool operator==(const Event&) const = default;
  };

  FakeAlertSink() : _previous(AlertSink::installed()) { AlertSink::install(this); }
  ~FakeAlertSink() override { AlertSink::install(_previous); }
  FakeAlertSink(const FakeAlertSink&) = delete;
  FakeAlertSink& operator=(const FakeAlertSink&) = delete;

  void showFailed(const QString& m) override { events.append({"failed", m}); }
  void showSuccess(const QString& m) override { events.append({"success", m}); }
  void showInfo(const QString& m) override { events.append({"info", m}); }
  void showLoading(const QString& m, MaskType) override { events.append({"loading", m}); }
  void dismissLoading() override { events.append(Event{"dismiss", {}}); }
  // The number and the position are not recorded, so two toasts with the same text compare equal.
  void showToast(const QString& m, int, ToastPosition) override { events.append({"toast", m}); }

  QList<QString> messages(const QString& kind) const {
    QList<QString> out;
    for (const auto& e : events)
      if (e.kind == kind) out.append(e.message);
    return out;
  }

  QList<Event> events;

 private:
  AlertSink* _previous;
};

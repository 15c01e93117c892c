#pragma once

#include <QList>
#include <QString>

#include "utils/json.h"

// The back-end behind the analytics and crash-report classes. None is
// connected in this system, so their calls end in their failure handling; a
// test (or a later back-end) installs a sink to receive the events.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void logEvent(const QString& name, const Json& parameters) = 0;
  virtual void recordError(const QString& report) = 0;
  virtual void log(const QString& message) = 0;

  static AnalyticsSink* installed();
  static void install(AnalyticsSink* sink);  // not owned; nullptr removes it
};

// Keeps everything it is given, and writes it to the developer log.
class RecordingAnalyticsSink : public AnalyticsSink {
 public:
  struct Event {
    QString name;
    Json parameters;
  };
  void logEvent(const QString& name, const Json& parameters) override;
  void recordError(const QString& report) override;
  void log(const QString& message) override;

  QList<Event> events;
  QList<QString> errors;
  QList<QString> logs;
};

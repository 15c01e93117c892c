/*
 * Keeps one process-wide sink pointer, and a sink that stores what it receives in call order and
 * echoes it to the debug log.
 */
#include "platform/analytics_sink.h"

#include <QDebug>
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
// Null until install() and after install(nullptr); an installed sink must outlive its stay here.
AnalyticsSink* _sink = nullptr;
}

AnalyticsSink* AnalyticsSink::installed() { return _sink; }
void AnalyticsSink::install(AnalyticsSink* sink) { _sink = sink; }

void RecordingAnalyticsSink::logEvent(const QString& name, const Json& parameters) {
  events.append({name, parameters});
  qCDebug(lcPlatform).noquote() << "analytics:" << name << QString::fromStdString(parameters.dump());
}

void RecordingAnalyticsSink::recordError(const QString& report) {
  errors.append(report);
  qCDebug(lcPlatform).noquote() << "crash report:" << report;
}

void RecordingAnalyticsSink::log(const QString& message) {
  logs.append(message);
  qCDebug(lcPlatform).noquote() << "crash log:" << message;
}

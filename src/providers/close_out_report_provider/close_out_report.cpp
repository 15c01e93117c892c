/*
 * Turns a chosen period into the one to ask for, fetches that close-out from the store server and
 * has an installed renderer draw it as page images, which become the holder's state. The renderer
 * and the last answer are kept for the whole program rather than in the holder, so they outlive it
 * when its last watcher goes. The renderer must be installed before the first getCloseout.
 */
#include "providers/close_out_report_provider/close_out_report.h"

#include <QDebug>
#include <QPointer>

#include <stdexcept>

#include "services/http/api_service/report_api/report_api.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
CloseOutReport::ImageRenderer& _renderer() {
  static CloseOutReport::ImageRenderer renderer;
  return renderer;
}
std::optional<Json>& _lastAnswer() {
  static std::optional<Json> answer;
  return answer;
}
// Before this local hour a one-day close-out is of the day before.
constexpr int kBusinessDayStartHour = 6;
}  // namespace

void CloseOutReport::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<CloseOutReport>(); }, ProviderLifetime::autoDispose);
}

std::shared_ptr<CloseOutReport> CloseOutReport::read() { return Providers::read<CloseOutReport>(providerName); }

void CloseOutReport::setImageRenderer(ImageRenderer renderer) { _renderer() = std::move(renderer); }

std::optional<Json> CloseOutReport::lastCloseoutAnswer() { return _lastAnswer(); }

void CloseOutReport::resetForTesting() {
  _lastAnswer().reset();
  _renderer() = nullptr;
}

CloseOutReport::CloseOutReport() : CloseOutReport(std::make_shared<ReportApi>()) {}

CloseOutReport::CloseOutReport(std::shared_ptr<ReportApi> api) : _api(std::move(api)) {}

std::pair<DateTime, DateTime> CloseOutReport::period(const DateTime& start, const DateTime& end, const DateTime& now) {
  // Whole milliseconds decide; calendar days keep midnight on midnight across a clock change.
  if (start.epochMicros() / 1000 < end.epochMicros() / 1000) return {start, end};
  // With Tuesday midnight chosen as start and end, 09:00 gives Tuesday to Wednesday, while 02:30
  // gives Monday to Tuesday.
  DateTime from = start;
  DateTime to = end;
  if (now.hour() < kBusinessDayStartHour) {
    from = from.addDays(-1);
    to = to.addDays(-1);
  }
  return {from, to.addDays(1)};
}

QCoro::Task<> CloseOutReport::getCloseout(DateTime start, DateTime end, QString closeOutBy,
                                          std::optional<QString> staff, std::optional<QString> terminal) {
  qCDebug(lcProviders).noquote() << "Start :" << start.toText() << ", End :" << end.toText();
  const auto [from, to] = period(start, end, Clock::instance().now());
  QPointer<CloseOutReport> self(this);
  // The local copy keeps the API alive if the holder is released during the await.
  const std::shared_ptr<ReportApi> api = _api;
  const Json answer = co_await api->closeOut(from.toText(), to.toText(), closeOutBy, staff, terminal);
  // Stored before parsing and rendering, so if either throws, the new answer is available while
  // the old pages stay.
  _lastAnswer() = answer;
  const Closeout report = Closeout::fromJson(answer);
  // A copy, so installing another renderer during the await cannot destroy the one in use.
  const ImageRenderer renderer = _renderer();
  if (!renderer) throw std::logic_error("no close-out renderer is installed");
  QList<QImage> pages = co_await renderer(report);
  if (self) self->setState(std::move(pages));
}

QCoro::Task<bool> CloseOutReport::doCloseOut() {
  const std::shared_ptr<ReportApi> api = _api;
  co_return co_await api->doCloseOut();
}

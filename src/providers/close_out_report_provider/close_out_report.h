#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/report/closeout.h"
#include "utils/async/state_holder.h"
#include "utils/date_time.h"
#include "utils/json.h"

class ReportApi;

// The close-out report of a period as page images ready for preview, and the recording of a
// close-out on the store server (provider "closeOutReportProvider", released when no screen
// watches it; it starts again with no pages).
class CloseOutReport : public ValueHolder<QList<QImage>> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("closeOutReportProvider");
  static void defineProvider();
  static std::shared_ptr<CloseOutReport> read();

  // What turns a close-out report into page images (the receipt printing installs it at
  // start-up).
  using ImageRenderer = std::function<QCoro::Task<QList<QImage>>(const Closeout&)>;
  static void setImageRenderer(ImageRenderer renderer);

  CloseOutReport();
  explicit CloseOutReport(std::shared_ptr<ReportApi> api);

  // Fetches the close-out of `start` to `end` made by `closeOutBy`, for one staff member's
  // shift (`staff`) and for one terminal (`terminal`; absent: all terminals), keeps the answer
  // for printing (lastCloseoutAnswer), renders it and makes the pages the state.
  // When the start is not before the end (one day chosen), the period is that whole day, and
  // before 06:00 the day before. Failures reach the caller; the pages stay as they were.
  QCoro::Task<> getCloseout(DateTime start, DateTime end, QString closeOutBy,
                            std::optional<QString> staff = std::nullopt,
                            std::optional<QString> terminal = std::nullopt);
  // True when the store server recorded the close-out (status 200).
  QCoro::Task<bool> doCloseOut();

  // The period getCloseout asks for, given the chosen one and the time now (local).
  static std::pair<DateTime, DateTime> period(const DateTime& start, const DateTime& end, const DateTime& now);

  // The JSON object of the last fetched close-out; nullopt before the first.
  static std::optional<Json> lastCloseoutAnswer();
  static void resetForTesting();

 private:
  std::shared_ptr<ReportApi> _api;
};

#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

#include "services/http/api_service/api_service.h"
#include "utils/async/state_holder.h"

// The variant of the item line an option page edits (provider "variantServiceProvider", kept
// for the run; no state of its own). UI thread only.
class VariantService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("variantServiceProvider");

  static void defineProvider();
  static std::shared_ptr<VariantService> read();

  explicit VariantService(QObject* parent = nullptr);

  // Sets the variant of the edited line, then stores and shows the answer and points the
  // selection at the line (a "detail" entry without quantity). Nothing without an edited line;
  // a failed call changes nothing and reaches the caller.
  QCoro::Task<> setVariant(qint64 variantId);

 private:
  ApiService _api;
};

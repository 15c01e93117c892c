#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

#include "utils/async/state_holder.h"

class ApiService;

// The variant of the item line an option page edits (provider "variantServiceProvider", kept
// for the run; no state of its own). UI thread only.
class VariantService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("variantServiceProvider");

  static void defineProvider();
  static std::shared_ptr<VariantService> read();

  explicit VariantService(QObject* parent = nullptr);
  ~VariantService() override;

  // Sets the variant of the edited line, then stores and shows the answer and points the
  // selection at the line (a "detail" entry without quantity). Nothing without an edited line;
  // a failed call changes nothing and reaches the caller.
  QCoro::Task<> setVariant(qint64 variantId);

 private:
  std::unique_ptr<ApiService> _api;  // by pointer: this header does not bring in every client's
};

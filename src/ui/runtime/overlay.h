#pragma once

#include <QPointer>
#include <QWidget>

#include "utils/async/state_holder.h"

// The one view shown over the current landscape payment page, or none.
// Pages set a view for a step (a payment-in-progress notice …) and clear it
// with build() when the step ends; OverlayWidget draws it.
class Overlay : public StateHolder {
  Q_OBJECT
 public:
  static constexpr const char* kProviderName = "overlayProvider";
  static void defineProvider();

  using StateHolder::StateHolder;
  QWidget* view() const { return _view; }
  // Shows a view (owned by whoever draws it from here on).
  void show(QWidget* view);
  // Nothing shown.
  void build();

 private:
  QPointer<QWidget> _view;
};

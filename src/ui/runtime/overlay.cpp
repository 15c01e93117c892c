/*
 * Swaps the one current view and signals each change; a parentless view that is replaced or
 * cleared is deleted later, while a parented one is left to its parent.
 */
#include "ui/runtime/overlay.h"

#include "utils/async/providers.h"

void Overlay::defineProvider() {
  Providers::define(kProviderName, [] { return std::make_shared<Overlay>(); });
}

void Overlay::show(QWidget* view) {
  if (_view == view) return;
  if (_view && !_view->parent()) _view->deleteLater();
  _view = view;
  emit changed();
}

void Overlay::build() {
  if (!_view) return;
  if (!_view->parent()) _view->deleteLater();
  _view = nullptr;
  emit changed();
}

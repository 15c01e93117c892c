/*
 * Fills a front end's root with a navigator and opens the first page when the root is first shown.
 * The constructor prepares layout, route observer and scaling; showEvent() then passes on the real
 * size before starting the navigator.
 */
#include "ui/shared_pages/front_end_root.h"

#include <QVBoxLayout>

#include "platform/front_end_metrics.h"
#include "services/routing_observer/routing_observer.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/ui_runtime.h"

FrontEndRoot::FrontEndRoot(QString mode, RouteTable table, QString initialPath, QWidget* parent)
    : QWidget(parent), _mode(std::move(mode)), _initialPath(std::move(initialPath)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  _navigator = new Navigator(std::move(table), &dialogNavigatorKey(), this);
  RoutingObserver::attach(_navigator);
  layout->addWidget(_navigator);
  UiRuntime::installRoot(this, FrontEndMetrics::of(FrontEndMetrics::frontEndOfMode(_mode)).designSize);
}

void FrontEndRoot::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A root that is hidden and shown again keeps its pages, since only an empty stack is started.
  if (!_navigator->stack().isEmpty()) return;
  // The first page is built once the root has its size, so that it scales to the screen.
  ScreenUtil::setScreenSize(QSizeF(size()));
  _navigator->start(_initialPath);
}

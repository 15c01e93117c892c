#pragma once

#include <QWidget>

#include "ui/runtime/navigator.h"

namespace presentation {

// The page of a route of the presentation display: "blank" an empty view, "secondScreen" the
// shell, any other name a page that says no route is defined for it.
QWidget* generateSecondaryScreenRoute(const RouteSettings& settings);

// The root of the presentation display: its own navigator (first route "blank"), the loading
// overlay, English (United States) only, on a design canvas of 1280 × 720. The main display names
// the route to show through the presentation-display facility.
class MySecondApp : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 1280;
  static constexpr int kDesignHeight = 720;

  explicit MySecondApp(QWidget* parent = nullptr);
  Navigator* navigator() const { return _navigator; }
  // The name of the route on top.
  QString currentRouteName() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Navigator* _navigator = nullptr;
};

}  // namespace presentation

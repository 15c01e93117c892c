#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "models/customer_screens/secondary_screen_service/secondary_screen_route_data.h"
#include "platform/app_theme.h"
#include "utils/json.h"

namespace presentation {

// The advertisement page: white, without header, the carousel in its centre when there are
// images.
class SecondaryScreenMainPage : public QWidget {
  Q_OBJECT
 public:
  explicit SecondaryScreenMainPage(QStringList imageUrls, QWidget* parent = nullptr);
  QStringList imageUrls() const { return _urls; }

 private:
  QStringList _urls;
};

// The swipe-card prompt: the titled header "Credit Card" over the card glyph and the request to
// insert the card.
class SecondaryScreenSwipeAlertPage : public QWidget {
  Q_OBJECT
 public:
  explicit SecondaryScreenSwipeAlertPage(const AppTheme& theme, QWidget* parent = nullptr);
};

// The presentation display's shell. It registers for the main display's data, reads each
// delivered value as a route message and shows that route's page with its data: "order",
// "creditCard", "receipt", "swipeCard" and "main"; any other name (and "" at start) shows an empty
// box. It holds one theme for its life, made from the first "order" message's colour. A page is
// made again only by a route message: the card page keeps its payment steps while it is shown.
class SecondaryScreenPage : public QWidget {
  Q_OBJECT
 public:
  explicit SecondaryScreenPage(QWidget* parent = nullptr);

  // One value from the main display. A value that is no route message is logged and the page
  // shown stays.
  void receive(const Json& value);

  QString routeName() const { return _route.routeName; }
  const SecondaryScreenRouteData& route() const { return _route; }
  std::optional<AppTheme> heldTheme() const { return _theme; }
  // The page of the current route (an empty box for an unknown one).
  QWidget* currentPage() const { return _page; }

 private:
  void _show();
  QWidget* _pageFor(const SecondaryScreenRouteData& route);
  AppTheme _shownTheme() const;

  SecondaryScreenRouteData _route;
  std::optional<AppTheme> _theme;
  QPointer<QWidget> _page;
};

}  // namespace presentation

/*
 * Exercises the presentation display's three channels: the screen list it reads, the data it hands
 * to listeners, and the route requests it passes to an engine. The listener and route tests share
 * one instance, so each of them takes its handlers away before it ends, by id or by destroying the
 * context object. Handlers capture test locals by reference, and one left behind would write to
 * dead variables.
 */
#include "platform/presentation_display.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Puts the empty source back on every way out of the test, since the screen source is static and a
// fake list would outlast the scope that set it.
struct ScreensGuard {
  ~ScreensGuard() { PresentationDisplay::setScreenSource({}); }
};

}  // namespace

TEST(PresentationDisplay, TheSecondScreenIsTheSecondOfTheScreenList) {
  ScreensGuard guard;
  struct Row {
    const char* name;
    QList<QRect> screens;
    std::optional<QRect> second;
  };
  const Row rows[] = {
      {"no screen", {}, std::nullopt},
      {"one screen", {QRect(0, 0, 1920, 1080)}, std::nullopt},
      {"two screens", {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)}, QRect(1920, 0, 1280, 720)},
      {"three screens", {QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768), QRect(0, 600, 640, 480)}, QRect(800, 0, 1024, 768)},
      {"a second screen of no size", {QRect(0, 0, 1920, 1080), QRect()}, std::nullopt},
  };
  // Fewer than two screens give nullopt, and so does a second entry of QRect(), whose width and
  // height are 0.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QList<QRect> screens = row.screens;
    // The source owns its copy of the list, so it stays valid after this row's turn.
    PresentationDisplay::setScreenSource([screens] { return screens; });
    EXPECT_EQ(PresentationDisplay::secondScreen(), row.second);
  }
}

TEST(PresentationDisplay, DataReachesEveryListenerInOrderUntilItLeaves) {
  PresentationDisplay& display = PresentationDisplay::instance();
  EXPECT_FALSE(display.transferDataToPresentation(Json{{"routeName", "main"}})) << "nothing listens";
  QList<QString> seen;
  auto context = std::make_unique<QObject>();
  const int first = display.listen(context.get(), [&seen](const Json& data) {
    seen.append("first " + QString::fromStdString(data["routeName"].get<std::string>()));
  });
  // A failing handler is logged and the next one still gets the data.
  const int failing = display.listen(nullptr, [](const Json&) { throw std::runtime_error("broken page"); });
  const int second = display.listen(nullptr, [&seen](const Json& data) {
    seen.append("second " + QString::fromStdString(data["routeName"].get<std::string>()));
  });
  EXPECT_TRUE(display.transferDataToPresentation(Json{{"routeName", "order"}}));
  EXPECT_EQ(seen, (QList<QString>{"first order", "second order"}));
  display.removeListener(failing);
  context.reset();  // the first goes with its context
  EXPECT_TRUE(display.transferDataToPresentation(Json{{"routeName", "receipt"}}));
  EXPECT_EQ(seen.last(), QString("second receipt"));
  // "first order", "second order" and "second receipt"; a fourth entry would mean the first
  // handler outlived its context.
  EXPECT_EQ(seen.size(), 3);
  display.removeListener(second);
  EXPECT_EQ(display.listenerCount(), 0);
  Q_UNUSED(first);
}

TEST(PresentationDisplay, AListenerThatLeavesDuringDeliveryGetsNoMore) {
  PresentationDisplay& display = PresentationDisplay::instance();
  int secondCalls = 0;
  // The id is known only after the second listen call, so the first handler captures the variable
  // by reference and reads it at delivery.
  int second = 0;
  const int first = display.listen(nullptr, [&](const Json&) { display.removeListener(second); });
  second = display.listen(nullptr, [&secondCalls](const Json&) { ++secondCalls; });
  display.transferDataToPresentation(Json::object());
  // Delivery follows the order of registration, so the removal happens before the second handler's
  // turn in the same delivery.
  EXPECT_EQ(secondCalls, 0);
  display.removeListener(first);
  EXPECT_EQ(display.listenerCount(), 0);
}

TEST(PresentationDisplay, RouteRequestsReachTheEngine) {
  PresentationDisplay& display = PresentationDisplay::instance();
  EXPECT_FALSE(display.showSecondaryDisplay("secondScreen"));
  QStringList routes;
  auto engine = std::make_unique<QObject>();
  display.listenForRoutes(engine.get(), [&routes](const QString& name) { routes.append(name); });
  EXPECT_TRUE(display.showSecondaryDisplay("secondScreen"));
  EXPECT_EQ(routes, QStringList{"secondScreen"});
  engine.reset();
  EXPECT_FALSE(display.showSecondaryDisplay("blank"));
}

/*
 * Drives a Navigator with a RoutingObserver on it and checks the history the observer keeps: the
 * stack of names, the current and previous route, the log lines and the calls to listeners.
 * Fixture connects the log and the observer before it starts the navigator, so the first page is
 * already part of the history. That history follows rules of its own: a repeated path keeps one
 * entry, and /main clears the pages above the first. The last test attaches the shared instance
 * instead and checks how a tap moves the keyboard focus.
 */
#include "services/routing_observer/routing_observer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QWidget* page(const RouteSettings& s) { return new QLabel(s.name); }

RouteTable handheldTable() {
  RouteTable table;
  for (const char* path : {"/", "/main", "/orders", "/table", "/dine-in"})
    table.add(RouteSpec::page(path, path, page));
  return table;
}

struct Listener : RouteAware {
  QStringList calls;
  void didPopNext() override { calls << "popNext"; }
  void didPop() override { calls << "pop"; }
};

struct Fixture {
  Navigator nav{handheldTable()};
  RoutingObserver observer;
  QStringList log;
  Fixture() {
    observer.setLogSink([this](const QString& line) { log << line; });
    nav.addObserver(&observer);
    nav.start("/");
  }
  void push(const char* path) { nav.pushRoute(RouteSettings::named(path)); }
};

TEST(RoutingObserver, RepeatedPushKeepsOnlyTheNewestEntry) {
  Fixture f;
  f.push("/orders");
  f.push("/table");
  // The older /orders entry leaves the stack, so three names remain instead of four and /table
  // becomes the previous route.
  f.push("/orders");
  EXPECT_EQ(f.observer.stackNames(), (QStringList{"/", "/table", "/orders"}));
  EXPECT_EQ(f.observer.previousRouteName(), "/table");
  EXPECT_EQ(f.observer.currentRouteName(), "/orders");
  // The last three lines belong to the third push; the earlier pushes wrote lines of their own.
  EXPECT_EQ(f.log.mid(f.log.size() - 3),
            (QStringList{"Current Route Stack: [/] -> [/table] -> [/orders]", "previous route: /table",
                         "current route: /orders"}));
}

TEST(RoutingObserver, MainStartsAFreshHistoryAndPopNamesThePageBelow) {
  Fixture f;
  f.push("/orders");
  f.push("/main");
  EXPECT_EQ(f.observer.stackNames(), (QStringList{"/", "/main"}));
  // Right after the push /main is named as the previous route too, although / lies below it. Once
  // /table has been pushed and popped, the previous route is /.
  EXPECT_EQ(f.observer.previousRouteName(), "/main");
  EXPECT_EQ(f.observer.currentRouteName(), "/main");
  f.push("/table");
  f.nav.pop();
  EXPECT_EQ(f.observer.stackNames(), (QStringList{"/", "/main"}));
  EXPECT_EQ(f.observer.previousRouteName(), "/");
  EXPECT_EQ(f.observer.currentRouteName(), "/main");
  EXPECT_TRUE(f.log.contains("route pop: /, c: /main"));
}

TEST(RoutingObserver, GuestCountPopupChangesNothing) {
  Fixture f;
  f.push("/table");
  f.nav.pushDialog(new QLabel("guests"), DialogOptions().named("numberGuest"));
  // Taken while the dialog is open, so the comparison covers its closing alone.
  const auto stack = f.observer.stackNames();
  const auto prev = f.observer.previousRouteName();
  const auto logged = f.log.size();
  f.nav.pop();
  EXPECT_EQ(f.observer.stackNames(), stack);
  EXPECT_EQ(f.observer.previousRouteName(), prev);
  EXPECT_EQ(f.log.size(), logged);
}

TEST(RoutingObserver, ReplaceAndRemoveKeepTheStackInStep) {
  Fixture f;
  f.push("/orders");
  f.nav.replace(RouteSettings::named("/table"));
  EXPECT_EQ(f.observer.stackNames(), (QStringList{"/", "/table"}));
  EXPECT_EQ(f.observer.currentRouteName(), "/table");
  EXPECT_TRUE(f.log.contains("didReplace"));
  // none() lets no older route stay, so /dine-in is left alone in the stack and is both the
  // current and the previous route.
  f.nav.pushAndRemoveUntil(RouteSettings::named("/dine-in"), Navigator::none());
  EXPECT_EQ(f.observer.stackNames(), (QStringList{"/dine-in"}));
  EXPECT_EQ(f.observer.previousRouteName(), "/dine-in");
  f.nav.replaceAll({RouteSettings::named("/")});
  EXPECT_EQ(f.observer.stackNames(), (QStringList{"/"}));
}

TEST(RoutingObserver, ListenersHearPopsAndFocusIsDropped) {
  Fixture f;
  f.nav.show();
  f.push("/orders");
  // Listeners are subscribed to a route object, so each one is fetched while its page is on top.
  Route* below = f.nav.top();
  f.push("/table");
  Route* above = f.nav.top();
  Listener lower, upper;
  f.observer.subscribe(&lower, below);
  f.observer.subscribe(&upper, above);
  auto* field = new QLineEdit(f.nav.top()->widget());
  field->show();
  f.nav.activateWindow();
  field->setFocus();
  f.nav.pop();
  // One pop reaches both listeners differently: the page that is uncovered hears popNext, the page
  // that goes away hears pop.
  EXPECT_EQ(lower.calls, QStringList{"popNext"});
  EXPECT_EQ(upper.calls, QStringList{"pop"});
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST(RoutingObserver, ATapOutsideAFocusedFieldTakesTheFocusAway) {
  QWidget window;
  window.resize(600, 400);
  Navigator nav{handheldTable(), nullptr, &window};
  nav.setGeometry(window.rect());
  RoutingObserver::attach(&nav);
  nav.start("/");
  QWidget* pageWidget = nav.top()->widget();
  auto* field = new QLineEdit(pageWidget);
  field->setGeometry(10, 10, 200, 30);
  auto* other = new QLabel("elsewhere", pageWidget);
  other->setGeometry(10, 100, 200, 30);
  auto* keys = new QWidget(pageWidget);
  // The property sits on the container while the tap lands on a label inside it, so a mark on a
  // parent has to protect its children as well.
  keys->setProperty(RoutingObserver::kKeepsFieldFocus, true);
  keys->setGeometry(10, 200, 200, 60);
  auto* key = new QLabel("k", keys);
  key->setGeometry(0, 0, 40, 40);
  window.show();
  window.activateWindow();
  // A field gets the keyboard focus only in an active window; without this wait the focus checks
  // below could fail by chance.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const struct {
    const char* name;
    QWidget* tapped;
    bool keepsFocus;
  } taps[] = {{"on the field itself", field, true},
              {"on a key of the on-screen keyboard", key, true},
              {"anywhere else", other, false}};
  for (const auto& t : taps) {
    SCOPED_TRACE(t.name);
    // The last tap may have taken the focus away, so each row starts by giving it back to the
    // field.
    field->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    QTest::mouseClick(t.tapped, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(field->hasFocus(), t.keepsFocus);
  }
  EXPECT_TRUE(RoutingObserver::instance().currentRouteName()) << "the observer follows the navigator";
  // The shared observer outlives this local navigator and must be taken off before the navigator
  // is destroyed.
  nav.removeObserver(&RoutingObserver::instance());
}

}  // namespace

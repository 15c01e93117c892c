/*
 * Checks how the Navigator changes its stack of pages and dialogs, what it tells its observers and
 * when those awaiting a route get their result. The table of sequences runs steps on a fresh
 * navigator, then compares the stack from bottom to top and the observer calls in order. The tests
 * after it cover results, arguments, unknown names, barriers and lookup. Results arrive through
 * the event loop, so tests that await one have to let it run.
 */
#include "ui/runtime/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "runtime_test_support.h"

namespace {

// Travels inside the route settings and is read back by its type through args<FloorArgs>().
struct FloorArgs {
  QString floorType;
};

RouteTable makeTable() {
  RouteTable table;
  // The mark on MainRoute lets replaceAll keep the page already at the bottom instead of building
  // it again; one of the sequences relies on it.
  table.add(RouteSpec::page("MainRoute", "/", namedPage).keepingExistingBottom())
      .add(RouteSpec::page("ARoute", "/a", namedPage))
      .add(RouteSpec::page("BRoute", "/b", namedPage))
      .add(RouteSpec::page("CRoute", "/c", namedPage))
      .add(RouteSpec::page("DineInRoute", "/dine-in",
                           [](const RouteSettings& s) -> QWidget* {
                             // Dereferenced without a check: the route is declared with required
                             // arguments, so a push without them has to fail before this builder
                             // runs.
                             auto* page = new QLabel(s.args<FloorArgs>()->floorType);
                             page->setObjectName("DineInRoute");
                             return page;
                           })
               .withArguments(RouteSpec::Arguments::required))
      .add(RouteSpec::page("OnlineOrderRoute", "/online-order", namedPage)
               .withArguments(RouteSpec::Arguments::optional));
  return table;
}

// Writes each observer call as "push C<B", "pop C>B", "replace new/old", "remove C<B".
class RecordingObserver : public NavigatorObserver {
 public:
  QStringList events;
  // Gives a route without a name as "dialog" and no route as "null", so "remove MainRoute<null"
  // means that nothing lay below it. The stack listing uses it too, which keeps both spellings the
  // same.
  static QString n(Route* r) { return r ? (r->name().isEmpty() ? QString("dialog") : r->name()) : QString("null"); }
  void didPush(Route* route, Route* previous) override { events << "push " + n(route) + "<" + n(previous); }
  void didPop(Route* route, Route* previous) override { events << "pop " + n(route) + ">" + n(previous); }
  void didReplace(Route* route, Route* old) override { events << "replace " + n(route) + "/" + n(old); }
  void didRemove(Route* route, Route* previous) override { events << "remove " + n(route) + "<" + n(previous); }
};

QStringList names(const Navigator& nav) {
  QStringList out;
  for (Route* r : nav.stack()) out << RecordingObserver::n(r);
  return out;
}

struct Fixture {
  Navigator nav{makeTable()};
  RecordingObserver observer;
  Fixture() {
    nav.resize(400, 300);
    // A widget counts as visible only when its parents are, so the visibility checks need the
    // navigator itself on screen.
    nav.show();
    nav.start("/");
    // Added after the start, so the first push of MainRoute is in no expected list.
    nav.addObserver(&observer);
  }
};

// One row of the table: steps acts on a started navigator holding only MainRoute; stack and events
// are what must be there afterwards.
struct SequenceCase {
  const char* title;
  std::function<void(Navigator&)> steps;
  QStringList stack;
  QStringList events;
};

// Test listings and failures name the case by its title, not by its bytes.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << '"' << c.title << '"'; }

class NavigatorSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(NavigatorSequence, LeavesStackAndTellsObservers) {
  const SequenceCase& c = GetParam();
  Fixture f;
  c.steps(f.nav);
  EXPECT_EQ(names(f.nav), c.stack) << c.title;
  EXPECT_EQ(f.observer.events, c.events) << c.title;
  // Only the top page (and dialogs above it) are shown.
  Route* topPage = f.nav.topPage();
  for (Route* r : f.nav.stack()) {
    if (!r->isPage()) continue;
    EXPECT_EQ(r->widget()->isVisible(), r == topPage) << c.title << " " << r->name().toStdString();
  }
}

// Carries name, path and arguments together, so the same record can push the route and later find
// it again in the stack.
const auto kFloor = RouteSettings::of("DineInRoute", "/dine-in", FloorArgs{"bar"});

INSTANTIATE_TEST_SUITE_P(
    Sequences, NavigatorSequence,
    ::testing::Values(
        SequenceCase{"push by path and by name",
                     [](Navigator& n) {
                       // The first is found by its path, the second by its name; the observer
                       // reports the table's name for both.
                       n.pushRoute(RouteSettings::named("/a"));
                       n.pushRoute(RouteSettings::named("BRoute"));
                     },
                     {"MainRoute", "ARoute", "BRoute"},
                     {"push ARoute<MainRoute", "push BRoute<ARoute"}},
        SequenceCase{"pop never removes the last page",
                     [](Navigator& n) {
                       n.pushRoute(RouteSettings::named("/a"));
                       EXPECT_TRUE(n.pop());
                       // With one page left pop refuses, returns false and tells the observers
                       // nothing.
                       EXPECT_FALSE(n.pop());
                     },
                     {"MainRoute"},
                     {"push ARoute<MainRoute", "pop ARoute>MainRoute"}},
        SequenceCase{"replace swaps the top",
                     [](Navigator& n) {
                       n.pushRoute(RouteSettings::named("/a"));
                       // Observers hear a single replace, not a pop followed by a push.
                       n.replace(RouteSettings::named("/b"));
                     },
                     {"MainRoute", "BRoute"},
                     {"push ARoute<MainRoute", "replace BRoute/ARoute"}},
        SequenceCase{"popUntil stops at the named route",
                     [](Navigator& n) {
                       n.pushRoute(RouteSettings::named("/a"));
                       n.pushRoute(RouteSettings::named("/b"));
                       n.pushRoute(RouteSettings::named("/c"));
                       // withName takes a path here and a route name in the last case; both find
                       // ARoute. The routes above go one at a time from the top, each with a pop
                       // of its own.
                       n.popUntil(Navigator::withName("/a"));
                     },
                     {"MainRoute", "ARoute"},
                     {"push ARoute<MainRoute", "push BRoute<ARoute", "push CRoute<BRoute", "pop CRoute>BRoute",
                      "pop BRoute>ARoute"}},
        SequenceCase{"pushAndRemoveUntil with no keeper clears everything below",
                     [](Navigator& n) {
                       n.pushRoute(RouteSettings::named("/a"));
                       // The new page is pushed first and the old ones are then removed from the
                       // top down, so the stack is never empty on the way. none() accepts no
                       // route, so even MainRoute goes.
                       n.pushAndRemoveUntil(RouteSettings::named("/b"), Navigator::none());
                     },
                     {"BRoute"},
                     {"push ARoute<MainRoute", "push BRoute<ARoute", "remove ARoute<MainRoute",
                      "remove MainRoute<null"}},
        SequenceCase{"pushAndRemoveUntil keeps the bottom page",
                     [](Navigator& n) {
                       n.pushRoute(RouteSettings::named("/a"));
                       n.pushRoute(RouteSettings::named("/b"));
                       // The condition is tried on the routes below the new one. BRoute and ARoute
                       // fail it and are removed; MainRoute matches "/" and ends the walk.
                       n.pushAndRemoveUntil(RouteSettings::named("/c"), Navigator::withName("/"));
                     },
                     {"MainRoute", "CRoute"},
                     {"push ARoute<MainRoute", "push BRoute<ARoute", "push CRoute<BRoute", "remove BRoute<ARoute",
                      "remove ARoute<MainRoute"}},
        SequenceCase{"replaceAll keeps an existing bottom page that the table marks",
                     [](Navigator& n) {
                       // The widget's address is compared at the end, because a freshly built
                       // MainRoute would give the same names.
                       QWidget* bottom = n.stack().first()->widget();
                       n.pushRoute(RouteSettings::named("/a"));
                       n.pushRoute(RouteSettings::named("/b"));
                       n.replaceAll({RouteSettings::named("MainRoute")});
                       EXPECT_EQ(n.stack().first()->widget(), bottom);
                     },
                     {"MainRoute"},
                     {"push ARoute<MainRoute", "push BRoute<ARoute", "remove BRoute<ARoute",
                      "remove ARoute<MainRoute"}},
        SequenceCase{"replaceAll builds a new stack otherwise",
                     [](Navigator& n) {
                       n.pushRoute(RouteSettings::named("/a"));
                       // BRoute is not the page at the bottom, so nothing is kept: the old routes
                       // are removed first, and BRoute is then pushed onto an empty stack.
                       n.replaceAll({RouteSettings::named("/b"), RouteSettings::named("/c")});
                     },
                     {"BRoute", "CRoute"},
                     {"push ARoute<MainRoute", "remove ARoute<MainRoute", "remove MainRoute<null",
                      "push BRoute<null", "push CRoute<BRoute"}},
        SequenceCase{"navigate goes back to a route already in the stack",
                     [](Navigator& n) {
                       n.pushRoute(kFloor);
                       n.pushRoute(RouteSettings::named("/a"));
                       // DineInRoute already lies below ARoute, so this pops down to it and pushes
                       // nothing.
                       n.navigate(kFloor);
                     },
                     {"MainRoute", "DineInRoute"},
                     {"push DineInRoute<MainRoute", "push ARoute<DineInRoute", "pop ARoute>DineInRoute"}},
        SequenceCase{"dialogs are routes: the page below stays visible and pop removes the dialog first",
                     [](Navigator& n) {
                       n.pushRoute(RouteSettings::named("/a"));
                       n.pushDialog(new QLabel("hello"));
                       // Has to be checked while the dialog is up, since it is gone again when the
                       // steps end. Index 1 is ARoute.
                       EXPECT_TRUE(n.stack().at(1)->widget()->isVisible());
                       n.pop();
                     },
                     {"MainRoute", "ARoute"},
                     {"push ARoute<MainRoute", "push dialog<ARoute", "pop dialog>ARoute"}},
        SequenceCase{"popUntil a page removes dialogs above it",
                     [](Navigator& n) {
                       n.pushRoute(RouteSettings::named("/a"));
                       n.pushDialog(new QLabel("one"), DialogOptions().named("confirm"));
                       n.pushBottomSheet(new QLabel("two"), DialogOptions().named("sheet"));
                       // Dialogs and sheets are popped like pages, the sheet first because it was
                       // pushed last.
                       n.popUntil(Navigator::withName("ARoute"));
                     },
                     {"MainRoute", "ARoute"},
                     {"push ARoute<MainRoute", "push confirm<ARoute", "push sheet<confirm", "pop sheet>confirm",
                      "pop confirm>ARoute"}}),
    [](const auto& info) {
      // gtest allows only letters, digits and underscores in these names: "replace swaps the top"
      // becomes "replace_swaps_the_top". The titles must still differ from each other after that.
      std::string s = info.param.title;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(Navigator, PushCompletesWithThePopResultAfterThePop) {
  Fixture f;
  Outcome outcome;
  // The coroutine runs at once up to its wait, so the page is already pushed when this line is
  // done.
  auto task = captureInto(f.nav.pushNamed("/a"), &outcome);
  EXPECT_FALSE(outcome.done);
  f.nav.pop(QVariant(42));
  // Delivered from the event loop, not inside pop.
  EXPECT_FALSE(outcome.done);
  // By now the pop has returned, so code awaiting a page never runs in the middle of the caller's
  // pop.
  ASSERT_TRUE(waitFor([&] { return outcome.done; }));
  EXPECT_EQ(outcome.value.toInt(), 42);
}

TEST(Navigator, RemovedAndReplacedRoutesCompleteWithoutValue) {
  Fixture f;
  Outcome replaced, removed;
  auto t1 = captureInto(f.nav.pushNamed("/a"), &replaced);
  f.nav.replace(RouteSettings::named("/b"));
  auto t2 = captureInto(f.nav.pushNamed("/c"), &removed);
  // Asks for "/", the marked bottom page, so MainRoute stays while CRoute and BRoute are removed.
  f.nav.replaceAll({RouteSettings::named("/")});
  ASSERT_TRUE(waitFor([&] { return replaced.done && removed.done; }));
  // An invalid QVariant tells the awaiting code that the route ended without a result.
  EXPECT_FALSE(replaced.value.isValid());
  EXPECT_FALSE(removed.value.isValid());
}

// Pages still open when their navigator goes: whoever awaits them resumes, from the event
// loop, without a value (as after a dismissal) instead of waiting for good.
TEST(Navigator, RoutesOpenWhenTheNavigatorGoesCompleteClosed) {
  // Declared outside the inner block, because the results are written after the navigator has
  // gone.
  Outcome lower, upper;
  QCoro::Task<> t1, t2;
  {
    Fixture f;
    t1 = captureInto(f.nav.pushNamed("/a"), &lower);
    t2 = captureInto(f.nav.pushNamed("/b"), &upper);
  }
  // Still open right after the destructor: completion is handed to the event loop even when the
  // navigator itself no longer exists.
  EXPECT_FALSE(lower.done);
  ASSERT_TRUE(waitFor([&] { return lower.done && upper.done; }));
  EXPECT_FALSE(lower.value.isValid());
  EXPECT_FALSE(upper.value.isValid());
}

TEST(Navigator, TypedArgumentsReachThePageAndRequiredOnesAreEnforced) {
  Fixture f;
  Route* route = f.nav.pushRoute(kFloor);
  ASSERT_NE(route->args<FloorArgs>(), nullptr);
  EXPECT_EQ(route->args<FloorArgs>()->floorType, "bar");
  // The label's text was set by the page's builder, so this shows that the arguments were there
  // when the page was made.
  EXPECT_EQ(qobject_cast<QLabel*>(route->widget())->text(), "bar");
  EXPECT_EQ(route->path(), "/dine-in");

  EXPECT_THROW(f.nav.pushRoute(RouteSettings::named("/dine-in")), RouteError);
  // This table has no route generator, so an unknown name throws here; the next test sets one.
  EXPECT_THROW(f.nav.pushRoute(RouteSettings::named("/nowhere")), RouteError);
  // An optional record may be absent.
  Route* online = f.nav.pushRoute(RouteSettings::named("/online-order"));
  EXPECT_FALSE(online->settings().arguments.has_value());
  // A failing replaceAll leaves the stack as it was.
  const QStringList before = names(f.nav);
  // The first route is valid and the second lacks its arguments. Replacing one by one would
  // already have cleared the old pages when the error came.
  EXPECT_THROW(f.nav.replaceAll({RouteSettings::named("/b"), RouteSettings::named("/dine-in")}), RouteError);
  EXPECT_EQ(names(f.nav), before);
}

TEST(Navigator, UnknownNamesGoToTheRouteGenerator) {
  RouteTable table;
  table.add(RouteSpec::page("/", "/", namedPage));
  table.setUnknownRoute([](const RouteSettings& s) -> QWidget* {
    // any_cast wants exactly the type that was stored. The push below therefore casts its QLabel
    // to QWidget* first; a stored QLabel* would make this throw.
    if (s.name == "/order-preview") return std::any_cast<QWidget*>(s.arguments);
    auto* home = new QLabel("home");
    home->setObjectName("Home");
    return home;
  });
  Navigator nav(std::move(table));
  nav.start("/");
  auto* preview = new QLabel("preview of 12");
  Route* route = nav.pushRoute({"/order-preview", {}, std::any(static_cast<QWidget*>(preview))});
  EXPECT_EQ(route->widget(), preview);
  // Any name but "/order-preview" ends at the generator's home page.
  EXPECT_EQ(nav.pushRoute(RouteSettings::named("/whatever"))->widget()->objectName(), "Home");
}

TEST(Navigator, BarrierTapDismissesOnlyDismissibleDialogs) {
  Fixture f;
  Outcome dismissible, fixed;
  auto* content = new QLabel("can go");
  // Gives the dialog a real area of its own while leaving the barrier's corner at (5, 5) free for
  // the tap.
  content->setMinimumSize(100, 60);
  auto t1 = captureInto(f.nav.showDialog(content, DialogOptions().named("soft").dismissedWith("gone")),
                        &dismissible);
  QWidget* barrier = f.nav.findChild<QWidget*>("dialogBarrier");
  ASSERT_NE(barrier, nullptr);
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(waitFor([&] { return dismissible.done; }));
  // A dismissal by the barrier completes the dialog with the value given to dismissedWith.
  EXPECT_EQ(dismissible.value.toString(), "gone");

  auto* pinned = new QLabel("stays");
  pinned->setMinimumSize(100, 60);
  auto t2 = captureInto(f.nav.showDialog(pinned, DialogOptions().named("hard").dismissible(false)), &fixed);
  QTest::qWait(10);
  // Reached through its content, so the tap goes to the second dialog's own frame.
  QWidget* frame = pinned->parentWidget();
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(5, 5));
  // A tap on the dialog itself never dismisses either.
  QTest::mouseClick(pinned, Qt::LeftButton);
  // A dismissal would complete through the event loop, so it gets time to arrive before the test
  // concludes that none happened.
  QTest::qWait(20);
  EXPECT_FALSE(fixed.done);
  EXPECT_EQ(f.nav.top()->name(), "hard");
}

TEST(Navigator, MaybePopAsksTheRoute) {
  Fixture f;
  Route* a = f.nav.pushRoute(RouteSettings::named("/a"));
  bool allow = false;
  // Holds allow by reference, so the same route refuses the first maybePop and accepts the second
  // once the flag has changed.
  a->willPop = [&] { return allow; };
  EXPECT_FALSE(f.nav.maybePop());
  EXPECT_EQ(f.nav.top(), a);
  allow = true;
  EXPECT_TRUE(f.nav.maybePop());
  EXPECT_EQ(f.nav.top()->name(), "MainRoute");
}

TEST(Navigator, DialogKeyFindsItsNavigatorAndContexts) {
  // The key is reached through a function and outlives this navigator. It has to be cleared when
  // the navigator goes, which the last check confirms.
  auto nav = std::make_unique<Navigator>(makeTable(), &dialogNavigatorKey());
  nav->start("/");
  EXPECT_EQ(dialogNavigatorKey().currentNavigator(), nav.get());
  Route* dialog = nav->pushDialog(new QPushButton("x"));
  QWidget* inner = dialog->widget();
  // Both lookups start from a widget inside the dialog: one yields the navigator that holds it,
  // the other the dialog's route and not the page below.
  EXPECT_EQ(Navigator::of(inner), nav.get());
  EXPECT_EQ(Navigator::routeOf(inner), dialog);
  // The current context is the widget of the topmost route, here the dialog's.
  EXPECT_EQ(dialogNavigatorKey().currentContext(), inner);
  nav.reset();
  EXPECT_EQ(dialogNavigatorKey().currentNavigator(), nullptr);
}

}  // namespace

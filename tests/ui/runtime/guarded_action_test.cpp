/*
 * Presses a real button wired to a GuardedAction and checks what one run does from the tap to its
 * end: how often the work starts, which road it takes, what it shows and when it gives back what
 * it held. A Frame supplies the window, page and overlay, a Gate keeps the work suspended until
 * the test lets it go on, and a Tally counts the callbacks. The usual order is tap, look or
 * interfere while the gate is closed, release, wait for the run to end, then read the counts. The
 * last two cases need no gate, as their work answers at once.
 */
#include "ui/runtime/guarded_action.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QCoro/QCoroSignal>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "runtime_test_support.h"
#include "services/http/api_service/refused_answer.h"
#include "support/wait_for.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/state_holder.h"

namespace {

// The store's answer comes when the test opens the gate, so a second tap lands mid-run.
struct Gate {
  std::unique_ptr<StateHolder> signal = std::make_unique<StateHolder>();
  bool open = false;
  // An open gate lets the caller through without suspending. Waiting for the signal then would
  // hang, since the one emit has already happened.
  QCoro::Task<> wait() {
    if (!open) co_await qCoro(signal.get(), &StateHolder::changed);
  }
  void release() {
    // Set before the signal and never reset, so a later run on the same gate passes straight
    // through.
    open = true;
    emit signal->changed();
  }
};

// A window with a navigator whose "/pay" page has one button, and the loading slot over it.
struct Frame {
  QWidget window;
  Navigator* nav;
  OverlayHost* overlay;
  explicit Frame() {
    RouteTable table;
    table.add(RouteSpec::page("MainRoute", "/", namedPage));
    table.add(RouteSpec::page("PayRoute", "/pay", [](const RouteSettings&) {
      auto* page = new QWidget;
      page->setObjectName("payPage");
      auto* button = new QPushButton("Pay", page);
      button->setObjectName("payButton");
      button->resize(120, 60);
      return page;
    }));
    table.add(RouteSpec::page("DoneRoute", "/done", namedPage));
    nav = new Navigator(std::move(table), nullptr, &window);
    window.resize(1280, 800);
    nav->resize(1280, 800);
    nav->start("/");
    // Pushed on top of "/", so a case can pop the pay page and still have MainRoute underneath.
    nav->pushRoute(RouteSettings::named("/pay"));
    overlay = OverlayHost::install(&window);
    window.show();
  }
  // The destructor's body runs before the members go, so the loading slot is cleared while its
  // window still exists.
  ~Frame() { LoadingWidget::dismiss(); }
  // Looked up afresh at each call, so it gives null once the page is destroyed, where a stored
  // pointer would dangle.
  QWidget* page() const { return nav->findChild<QWidget*>("payPage"); }
  QPushButton* button() const { return nav->findChild<QPushButton*>("payButton"); }
  StatusAlertView* failed() const { return nav->findChild<StatusAlertView*>("FailedAlert"); }
  void tap() {
    // The mask covers the screen while a run is under way; a tap is sent to the button as a
    // finger would, and also straight through (as a second tap that beat the mask would).
    QTest::mouseClick(button(), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
};

// Counts what one action did.
struct Tally {
  int asked = 0;
  int succeeded = 0;
  // Counted by holdUntilDone callbacks, due when the run ends or the page goes, whichever is
  // first.
  int releasedAfterRun = 0;
  // Counted by holdWhileOnPage callbacks: after an accepted answer they wait for the page to go,
  // after any other end they come with the end of the run.
  int releasedWithPage = 0;
};

// Status and body are what the cases vary; the body is plain text, so it can carry the store's own
// words.
HttpResponse refusedResponse(int status, QByteArray body) {
  HttpResponse response;
  response.status = status;
  response.method = "POST";
  response.path = "/api/payment";
  response.body = std::move(body);
  response.contentType = "text/plain";
  return response;
}

TEST(GuardedAction, DoubleTapAsksTheStoreOnceUnderTheMaskAndTheButtonWorksAgainAfter) {
  Frame f;
  Gate gate;
  Tally tally;
  auto* action = GuardedAction::onClick(f.button(), f.page(), {
      .name = "pay",
      .work = [&](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
        // Counted before the first suspension, so a second run would show even while the gate is
        // closed.
        ++tally.asked;
        run.holdUntilDone([&] { ++tally.releasedAfterRun; });
        co_await gate.wait();
        co_return ActionAnswer::accepted();
      },
      .onAccepted = [&]() -> QCoro::Task<> {
        ++tally.succeeded;
        co_return;
      },
      .loadingText = "Paying",
  });

  f.tap();
  ASSERT_TRUE(action->isRunning());
  EXPECT_EQ(f.overlay->shown(), OverlayHost::Shown::loading);
  EXPECT_EQ(f.overlay->text(), "Paying");
  EXPECT_TRUE(f.overlay->blocksInput());
  EXPECT_FALSE(f.button()->isEnabled());
  // Three more presses arrive while the gate is closed: a mouse click, a direct trigger() and the
  // button's own click(). None may start the work, so asked stays at 1.
  f.tap();
  EXPECT_FALSE(action->trigger());  // a second press that reached the action anyway
  f.button()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(tally.asked, 1);

  gate.release();
  // The counts are read as soon as isRunning() turns false, so onAccepted and the release must
  // both have happened by then.
  ASSERT_TRUE(waitFor([&] { return !action->isRunning(); }));
  EXPECT_EQ(tally.asked, 1);
  EXPECT_EQ(tally.succeeded, 1);
  EXPECT_EQ(tally.releasedAfterRun, 1);
  EXPECT_EQ(f.overlay->shown(), OverlayHost::Shown::nothing);
  EXPECT_TRUE(f.button()->isEnabled());

  // The guard is over: the next tap asks again.
  f.tap();
  // The gate is still open, so this run needs no release. Waiting for the count also works if the
  // run ended within the tap.
  ASSERT_TRUE(waitFor([&] { return tally.succeeded == 2; }));
  EXPECT_EQ(tally.asked, 2);
}

TEST(GuardedAction, ARefusalIsShownWithTheStoresWordsAndNeverTakesTheSuccessRoad) {
  // Loaded before the table is built, because its rows call i18n() as they are initialised.
  ASSERT_TRUE(Translations::instance().load());
  struct Case {
    const char* name;
    std::function<QCoro::Task<ActionAnswer>()> answer;
    QString shown;
  };
  // A refusal can be returned, as in the first two rows, or thrown as a RefusedError, as in the
  // other three. Both must end as refused, not failed.
  const QList<Case> cases = {
      {"refused answer", []() -> QCoro::Task<ActionAnswer> {
         co_return ActionAnswer::refused("Coupon already used");
       }, "Coupon already used"},
      {"flag false", []() -> QCoro::Task<ActionAnswer> {
         co_return ActionAnswer::of(false, "Payout not saved");
       }, "Payout not saved"},
      {"4xx from the HTTP layer", []() -> QCoro::Task<ActionAnswer> {
         // The body of this 400 is a sentence for people, so it is shown as it stands.
         throw RefusedError(refusedResponse(400, "You have no permission for this order"));
         // Never reached, but it makes the lambda a coroutine: the exception is then kept in the
         // task and comes out at the co_await in the work. Without it the call itself would throw.
         co_return ActionAnswer::accepted();
       }, "You have no permission for this order"},
      {"4xx of an unknown route", []() -> QCoro::Task<ActionAnswer> {
         // This body speaks of a route, not to a cashier, so the general sentence takes its place.
         throw RefusedError(refusedResponse(404, "No PUT /v2/details on this store server"));
         co_return ActionAnswer::accepted();
       }, i18n("failure.storeRefused")},
      {"4xx without words", []() -> QCoro::Task<ActionAnswer> {
         // An empty body leaves nothing to show, so the general sentence stands in.
         throw RefusedError(refusedResponse(409, ""));
         co_return ActionAnswer::accepted();
       }, i18n("failure.storeRefused")},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Frame f;
    Gate gate;
    Tally tally;
    // Stands for "not ended yet" until the ended signal overwrites it, so a run that never reports
    // its end fails the check below.
    ActionEnd end = ActionEnd::busy;
    auto* action = GuardedAction::onClick(f.button(), f.page(), {
        .name = "coupon",
        .work = [&](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
          ++tally.asked;
          run.holdUntilDone([&] { ++tally.releasedAfterRun; });
          run.holdWhileOnPage([&] { ++tally.releasedWithPage; });
          co_await gate.wait();
          ActionAnswer answer = co_await row.answer();
          co_return answer;
        },
        .onAccepted = [&]() -> QCoro::Task<> {
          ++tally.succeeded;
          co_return;
        },
    });
    QObject::connect(action, &GuardedAction::ended, [&](ActionEnd e) { end = e; });
    f.tap();
    // Lands while the gate is closed, so it must not count as a second ask.
    f.tap();
    gate.release();
    ASSERT_TRUE(waitFor([&] { return !action->isRunning(); }));
    EXPECT_EQ(end, ActionEnd::refused);
    EXPECT_EQ(tally.asked, 1);
    EXPECT_EQ(tally.succeeded, 0);
    EXPECT_EQ(tally.releasedAfterRun, 1);
    EXPECT_EQ(tally.releasedWithPage, 1);  // a refusal keeps nothing locked
    ASSERT_NE(f.failed(), nullptr);
    EXPECT_EQ(f.failed()->shownText(), row.shown);
    EXPECT_TRUE(f.button()->isEnabled());
  }
}

TEST(GuardedAction, AnExceptionIsAFailureShownAndTheLocksComeBack) {
  ASSERT_TRUE(Translations::instance().load());
  struct Case {
    const char* name;
    QString failureText;
    bool wordsWhenShown;  // the page's words worked out as the failure is shown
    QString shown;
  };
  // The first row has no words of its own and gets the general sentence. The third sets both
  // failureText and failureWords, and the function's result must win over the fixed text.
  const QList<Case> cases = {
      {"an exception's text is for the log", "", false, i18n("failure.somethingWrong")},
      {"page's words", "Could not print the check", false, "Could not print the check"},
      {"page's words in the language of the moment", "Could not print the check", true, "Words of the language now"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Frame f;
    Gate gate;
    Tally tally;
    ActionEnd end = ActionEnd::busy;
    // Captured by reference and changed after the taps but before the release. Words worked out
    // when the run began would show the old text and fail the third row.
    QString language = QStringLiteral("Words of the language at the start");
    auto* action = GuardedAction::onClick(f.button(), f.page(), {
        .name = "printCheck",
        .work = [&](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
          ++tally.asked;
          run.holdUntilDone([&] { ++tally.releasedAfterRun; });
          run.holdWhileOnPage([&] { ++tally.releasedWithPage; });
          co_await gate.wait();
          // The co_await above already makes this lambda a coroutine, so no co_return has to
          // follow the throw.
          throw std::runtime_error("printer offline");
        },
        .onAccepted = [&]() -> QCoro::Task<> {
          ++tally.succeeded;
          co_return;
        },
        .failureText = row.failureText,
        .failureWords = row.wordsWhenShown ? std::function<QString()>([&] { return language; }) : std::function<QString()>(),
    });
    QObject::connect(action, &GuardedAction::ended, [&](ActionEnd e) { end = e; });
    f.tap();
    f.tap();
    language = QStringLiteral("Words of the language now");  // switched while the run was under way
    gate.release();
    ASSERT_TRUE(waitFor([&] { return !action->isRunning(); }));
    EXPECT_EQ(end, ActionEnd::failed);
    EXPECT_EQ(tally.asked, 1);
    EXPECT_EQ(tally.succeeded, 0);
    EXPECT_EQ(tally.releasedAfterRun, 1);
    EXPECT_EQ(tally.releasedWithPage, 1);
    ASSERT_NE(f.failed(), nullptr);
    EXPECT_EQ(f.failed()->shownText(), row.shown);
    EXPECT_EQ(f.overlay->shown(), OverlayHost::Shown::nothing);
    EXPECT_TRUE(f.button()->isEnabled());
  }
}

TEST(GuardedAction, LeavingThePageMidRunReleasesOnceAndTakesNoRoad) {
  struct Case {
    const char* name;
    std::function<void(Frame&)> leave;
  };
  // Four ways for the page to go while the work is suspended; the last destroys it directly,
  // without the navigator.
  const QList<Case> cases = {
      {"popped", [](Frame& f) { f.nav->pop(); }},
      {"replaced", [](Frame& f) { f.nav->replace(RouteSettings::named("/done")); }},
      {"removed under a new page", [](Frame& f) {
         f.nav->pushAndRemoveUntil(RouteSettings::named("/done"), Navigator::withName("MainRoute"));
       }},
      {"page deleted", [](Frame& f) { delete f.page(); }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Frame f;
    Gate gate;
    Tally tally;
    bool pageSeenGone = false;
    auto* action = GuardedAction::onClick(f.button(), f.page(), {
        .name = "void",
        .work = [&](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
          ++tally.asked;
          run.holdUntilDone([&] { ++tally.releasedAfterRun; });
          run.holdWhileOnPage([&] { ++tally.releasedWithPage; });
          co_await gate.wait();
          // Read after the page has gone: the work still resumes and runs to its end, and can ask
          // the run whether its page is there.
          pageSeenGone = run.pageGone();
          co_return ActionAnswer::accepted();
        },
        .onAccepted = [&]() -> QCoro::Task<> {
          ++tally.succeeded;
          co_return;
        },
    });
    // Turns null by itself if the action is destroyed along with the page, so the check below
    // never touches a dead object.
    QPointer<GuardedAction> watched(action);
    f.tap();
    ASSERT_EQ(tally.asked, 1);
    row.leave(f);
    // processEvents() alone does not carry out a deleteLater() here, so deferred deletions are
    // delivered explicitly before the counts are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Released as the page went, before the store answered.
    EXPECT_EQ(tally.releasedAfterRun, 1);
    EXPECT_EQ(tally.releasedWithPage, 1);
    EXPECT_EQ(f.overlay->shown(), OverlayHost::Shown::nothing);
    if (watched) {
      EXPECT_FALSE(watched->trigger());
    }

    gate.release();
    QCoreApplication::processEvents();
    // Waits for the flag the work sets, not for isRunning(), because the action may no longer
    // exist.
    ASSERT_TRUE(waitFor([&] { return pageSeenGone; }, 2000));
    QCoreApplication::processEvents();
    // The work answered accepted, yet with its page gone onAccepted must not run; the releases
    // stay at 1, so the end of the work gives nothing back twice.
    EXPECT_EQ(tally.succeeded, 0);
    EXPECT_EQ(tally.releasedAfterRun, 1);
    EXPECT_EQ(tally.releasedWithPage, 1);
  }
}

TEST(GuardedAction, WhatStaysWithThePageAfterSuccessIsReleasedWhenThePageGoes) {
  Frame f;
  Tally tally;
  auto* action = GuardedAction::onClick(f.button(), f.page(), {
      .name = "openOrder",
      .work = [&](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
        ++tally.asked;
        run.holdWhileOnPage([&] { ++tally.releasedWithPage; });
        co_return ActionAnswer::accepted();
      },
  });
  f.tap();
  ASSERT_TRUE(waitFor([&] { return !action->isRunning(); }));
  EXPECT_EQ(tally.releasedWithPage, 0);  // the page still works on its order
  // Done before the test ends, because the held callback writes to tally, which is destroyed
  // before the frame.
  f.nav->pop();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(tally.releasedWithPage, 1);
}

TEST(GuardedAction, ADroppedRunShowsNothingAndReleases) {
  Frame f;
  Tally tally;
  auto* action = GuardedAction::onClick(f.button(), f.page(), {
      .name = "closeOut",
      .work = [&](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
        run.holdWhileOnPage([&] { ++tally.releasedWithPage; });
        co_return ActionAnswer::dropped();  // the manager declined the confirm
      },
      .onAccepted = [&]() -> QCoro::Task<> {
        ++tally.succeeded;
        co_return;
      },
  });
  f.tap();
  ASSERT_TRUE(waitFor([&] { return !action->isRunning(); }));
  EXPECT_EQ(tally.succeeded, 0);
  // The page is still open, but unlike an accepted run a dropped one keeps nothing until the page
  // goes.
  EXPECT_EQ(tally.releasedWithPage, 1);
  EXPECT_EQ(f.failed(), nullptr);
}

}  // namespace

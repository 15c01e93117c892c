#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

#include "utils/alert_sink.h"

class QAbstractButton;

// The store's answer to a guarded run: accepted, refused (with the words to show), or dropped
// (nothing was asked: a confirm declined, a form that did not check). Only an accepted answer
// takes the success road.
class ActionAnswer {
 public:
  enum class Kind { accepted, refused, dropped };

  static ActionAnswer accepted() { return ActionAnswer(Kind::accepted, {}); }
  static ActionAnswer refused(QString message) { return ActionAnswer(Kind::refused, std::move(message)); }
  static ActionAnswer dropped() { return ActionAnswer(Kind::dropped, {}); }
  // A yes/no answer (an `ApiResult::flag`, a null record …): refused with `refusal` when false.
  static ActionAnswer of(bool accepted, QString refusal) {
    return accepted ? ActionAnswer::accepted() : ActionAnswer::refused(std::move(refusal));
  }

  Kind kind() const { return _kind; }
  bool isAccepted() const { return _kind == Kind::accepted; }
  const QString& message() const { return _message; }

 private:
  ActionAnswer(Kind kind, QString message) : _kind(kind), _message(std::move(message)) {}
  Kind _kind;
  QString _message;
};

// How a run ended. `left`: the page went (closed, popped, replaced) before the run ended.
enum class ActionEnd { accepted, refused, failed, dropped, left, busy };

class GuardedAction;

// What a run's work sees: its page (null once the page has gone) and the places to put what it
// took (an order lock, a drawer, a table). Every release given here runs exactly once.
class GuardedRun {
 public:
  // The page, or nullptr once it has gone; the work checks it after each co_await.
  QWidget* page() const;
  bool pageGone() const;
  // Given back when the run ends, however it ends (accepted, refused, failed), or when the page
  // goes while the run is under way.
  void holdUntilDone(std::function<void()> release);
  // Kept after an accepted answer for as long as the page stays (the page works on what it
  // locked); given back at once on a refusal, a failure or a dropped run, and when the page
  // goes (closed, popped, replaced), in the run or after it.
  void holdWhileOnPage(std::function<void()> release);

  struct State;
  explicit GuardedRun(std::shared_ptr<State> state) : _state(std::move(state)) {}

 private:
  std::shared_ptr<State> _state;
};

// The one road for every button that sends, pays, voids, prints or saves. A run at a time: a
// press while one is under way does nothing (the loading mask covers the screen, the attached
// buttons are disabled). The work's answer decides: an accepted answer takes the success road,
// a refusal is shown as a failed alert with the store's words and never followed by the success
// road; an exception is a failure, logged with its detail and shown in plain words (FailureText;
// a RefusedError of the HTTP layer counts as the store refusing, in its words when it meant them
// for people). The run's alert takes the place of the HTTP layer's stand-in for the same failure. What the run took is released on every road out.
// The action belongs to its page (a child of it): when the page goes mid-run the run's
// releases run at once, and the work's resumption finds its page gone.
class GuardedAction : public QObject {
  Q_OBJECT
 public:
  using Work = std::function<QCoro::Task<ActionAnswer>(GuardedRun&)>;
  using Road = std::function<QCoro::Task<>()>;

  struct Options {
    QString name;                 // the object name, and the run's name in the log
    Work work;                    // the step that asks the store
    Road onAccepted;              // the success road (still under the guard), if any
    QString loadingText;          // the mask's text (none by default)
    bool mask = true;             // false: the run keeps the screen usable (the buttons still wait)
    AlertSink::MaskType maskType = AlertSink::MaskType::black;
    QString failureText;          // shown for an exception; empty: the plain words of its kind
    // The words for an exception worked out when they are shown (in the language of that moment);
    // wins over failureText.
    std::function<QString()> failureWords;
  };

  GuardedAction(QWidget* page, Options options);
  ~GuardedAction() override;

  // A button whose click starts a run; disabled while a run is under way (enabled again after
  // unless it was disabled before). Returns this, so an action is made and attached at once.
  GuardedAction* attach(QAbstractButton* button);
  // Starts a run, unless one is under way (then nothing happens and false is returned).
  bool trigger();
  // The run as an awaitable step: how it ended (busy when another run is under way).
  QCoro::Task<ActionEnd> run();

  bool isRunning() const { return _running; }
  QWidget* page() const { return _page; }
  const Options& options() const { return _o; }

  // Attaches a new action to a button of a page in one line.
  static GuardedAction* onClick(QAbstractButton* button, QWidget* page, Options options);

 signals:
  void runningChanged(bool running);
  void ended(ActionEnd end);

 private:
  QCoro::Task<ActionEnd> _run(std::shared_ptr<GuardedRun::State> state);
  void _setRunning(bool running);
  void _pageLeaving();
  void _releasePageHolds();

  QPointer<QWidget> _page;
  Options _o;
  bool _running = false;
  bool _left = false;  // the page has gone (its route completed); no run starts any more
  std::shared_ptr<GuardedRun::State> _current;
  QList<std::function<void()>> _pageHolds;
  QList<QPointer<QAbstractButton>> _buttons;
  QList<QPointer<QAbstractButton>> _disabledByRun;
  QPointer<QWidget> _maskPanel;
  QMetaObject::Connection _routeWatch;
};

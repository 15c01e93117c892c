#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "utils/json.h"

// The result of a journal job run on the journal's worker thread, awaited on the thread that
// started it (CardApprovalJournal::later).
template <class Result>
class JournalJob {
 public:
  struct State {
    std::optional<Result> result;
    std::coroutine_handle<> waiting;
    bool done = false;
    QObject* home = nullptr;  // lives on the starting thread for as long as that thread runs
  };
  explicit JournalJob(std::shared_ptr<State> state) : _state(std::move(state)) {}

  bool await_ready() const noexcept { return _state->done; }
  void await_suspend(std::coroutine_handle<> waiting) { _state->waiting = waiting; }
  Result await_resume() { return std::move(*_state->result); }

  // On the worker thread: keeps the result and wakes the waiting coroutine on its own thread.
  static void finish(std::shared_ptr<State> state, Result result) {
    state->result = std::move(result);
    QObject* home = state->home;
    QMetaObject::invokeMethod(
        home,
        [held = std::move(state)] {
          held->done = true;
          if (held->waiting) std::exchange(held->waiting, {}).resume();
        },
        Qt::QueuedConnection);
  }

 private:
  std::shared_ptr<State> _state;
};

// The one record of card money in flight on this terminal, shared by every front end and by
// both processes (the main window and the customer window), kept in an append-only file beside
// the preferences store so that it survives a crash, a store server that is down, a lost answer
// or a restart.
//
// The life of a card sale in the journal:
//  - intent: before the sale goes to the terminal, an open entry under the sale's own local
//    reference (newReference) names the order, the amount, the tip, the terminal's reference
//    and the terminal type. From here on a crash leaves a trace that something may be charged.
//  - answer: an approval is written under its key with the local reference, and that one line
//    closes the intent; a decline settles the intent; an answer that never came (a timeout, a
//    dropped connection, a late answer) leaves the entry open with the stage "unknown".
//  - signature: the approval is written again under the same key with the signature.
//  - record: a line marks that a recording was sent, another that it is recorded once the store
//    server answered with the order.
//  - what follows (a guest device's sale): the kitchen send of the paid order, kept with the
//    approval, and the guest's drawn signature; each step is marked done when it ran, and the
//    replay of the journal runs what a completion left (followUps).
// An order that still has an approval not recorded, or an open entry, takes no new card sale
// (inFlightFor) until the approval is recorded or the open entry is settled (the store server
// holds the sale, the terminal says what became of it, a manager resolves it, or it expired).
//
// One writer at a time across processes: every read, append and compaction holds an exclusive
// lock on a lock file beside the journal. The file and its lock file are made readable and
// writable by this user only, from their creation on. Every line is synced to disk before the
// call returns, and every append starts on a fresh line: a line cut short by a power loss or a
// full disk is skipped on reading and never swallows the entry written after it; the first read
// that meets such a line keeps the file as it was beside the journal ("<name>.corrupt-<time>"),
// logs it (names and counts only) and rewrites the journal with every line that reads. When an entry
// is finished the file is rewritten (through a save file) with only what is still live, and
// emptied when nothing is.
//
// An approval's key is made of the order it paid, the terminal's own transaction reference,
// the terminal program's reference, the authorisation code, the amount and the local reference
// of the sale, so no two payments collapse into one (two test-mode or offline approvals of the
// same amount on one order stay two). An entry is the recording's body as the store server
// takes it, with the card number cut to its last four; entries are never logged.
//
// Writes answer whether they reached the disk; a caller tells the staff when one did not.
// Screens and services call the journal through later(), which runs the work on the journal's
// own worker thread.
class CardApprovalJournal {
 public:
  static inline const QString kFileName = QStringLiteral("card_approvals.journal");
  // An open entry nobody settled is dropped (and logged as an error) after this long; by then
  // the terminal's batch is closed and the day's card report names the sale.
  static constexpr qint64 kOpenLifetimeMicros = qint64(7) * 24 * 3600 * 1000 * 1000;

  // An approval the store server has not recorded yet.
  struct Pending {
    QString key;
    Json body;
    bool sent = false;
  };

  // A journal found above its size limit is not read whole: it is kept aside ("<name>.corrupt-
  // <time>", this user's only) and read line by line, and what is live in it (approvals not
  // recorded, with their marks that they were sent, and open sales) becomes the journal, so
  // those approvals are still recorded. Staff are told where the file went with this notice
  // ("%1": the path), once, at the start of the main window.
  static inline const QString kKeptAsideKey = QStringLiteral("cardJournal.keptAside");
  // At most this much of such a file is read (the rest stays in the file kept aside).
  static constexpr qint64 kOversizedReadLimit = qint64(256) * 1024 * 1024;
  // The paths journals too large to read were kept under by this process, since the last call.
  static QStringList takeKeptAside();
  // What the journal beside the preferences store does on opening: a FIFO, a device, a folder
  // or a link to one is moved aside with a log line; a file above the limit is kept aside and
  // its live lines go on as above. Nothing at the path, or a sound file, is left as it is.
  static void admit(const QString& path);

  // Beside the preferences store (admitted first, as above).
  CardApprovalJournal();
  explicit CardApprovalJournal(QString path) : _path(std::move(path)) {}
  const QString& path() const { return _path; }

  // A fresh local reference for one sale.
  static QString newReference();

  // Appends an approval under keyOf(body, localReference); a later add under the same key
  // replaces the body. Closes the open entry under that local reference. False when it could
  // not be written or the body names nothing to key it by.
  bool add(const Json& body, const QString& localReference = {});
  // add() under one lock with the question whether a recording under the same key was sent
  // before (an earlier attempt may have reached the store server).
  struct Added {
    bool sentBefore = false;
    bool written = false;
  };
  Added addAgain(const Json& body, const QString& localReference);
  // A body without a POS reference of its own takes the sale's local reference as one.
  static void giveReference(Json& body, const QString& localReference);
  // The intent of a sale (openSale): the order, the reference it goes to the terminal under,
  // the amount, the tip, the terminal type and the time as text.
  static Json intent(const QString& orderId, const QString& terminalReference, double amount, double tip,
                     const QString& terminalType, const QString& time);
  // Appends the mark that a recording of this approval is on its way to the store server.
  bool markSent(const QString& key);
  // Before a recording of a pending approval is posted, under one lock: the claim of `owner`
  // (one payment service: a window of one process) on it, written as the mark that it is on its
  // way. Refused (claimedElsewhere) while another owner's claim is younger than the claim's
  // lifetime and the approval is not recorded, so that two windows or processes never post the
  // same approval; an owner's own claim is renewed. notPending: the journal holds no such
  // approval (recorded meanwhile, or never written).
  // An owner is named "<process id>-<its own id>": the claim of a process that is gone is no
  // claim.
  enum class Claim { claimed, claimedElsewhere, notPending, notWritten };
  static constexpr qint64 kClaimLifetimeMicros = qint64(120) * 1000 * 1000;
  Claim claimToSend(const QString& key, const QString& owner, qint64 nowMicros);
  // The owner's post ended without the store server's order (refused, or its answer lost): its
  // claim goes, the mark that it was sent stays (so whoever posts next asks the store first).
  bool releaseClaim(const QString& key, const QString& owner);
  // Appends the mark that the approval under this key is recorded, and compacts the file.
  bool markRecorded(const QString& key);
  // The approvals not marked recorded, one per key (the latest body), in the order they were
  // first written.
  QList<Json> pending() const;
  QList<Pending> pendingEntries() const;
  bool isPending(const QString& key) const;
  // True when a recording of this pending approval was sent at least once.
  bool wasSent(const QString& key) const;

  // An open entry: a sale the terminal was asked for (the intent) or did not confirm (the
  // entry as given; it must carry "key"; a later addOpen under the same key replaces it).
  bool addOpen(const Json& entry);
  // Settles an open entry ("how": "declined", "recorded", "terminal", "manager", "expired")
  // and compacts the file.
  bool settleOpen(const QString& key, const QString& how = {});
  QList<Json> open() const;
  // Settles the open entries whose "at" (epoch microseconds) is older than the lifetime;
  // gives them.
  QList<Json> expireOpen(qint64 nowMicros, qint64 lifetimeMicros = kOpenLifetimeMicros);

  // Before a sale goes to a terminal, under one lock: refused (inFlight) while the order named
  // by the intent's "invoiceId" has anything in flight, else the intent is written under the
  // local reference with the stage "intent" and "at" (notWritten when it did not reach the disk).
  enum class Opening { started, inFlight, notWritten };
  Opening openSale(const QString& localReference, Json intent, qint64 nowMicros);
  // The terminal's answer to that sale is not known: the open entry stays, with the stage
  // "unknown" and whatever the terminal said (`answer`, merged in when it is an object).
  bool markUnknown(const QString& localReference, const Json& answer = Json());

  // A late answer to a sale the terminal did not confirm (a late approval): kept on the newest
  // open entry sent under that terminal reference, with the stage "late answer", so whoever
  // settles it has the terminal's own references. False when no open entry has the reference.
  bool noteLateAnswer(const QString& terminalReference, const Json& answer);

  // What a guest device's sale still has to do once its approval is recorded: the paid order's
  // kitchen send ("kitchen": true) and the upload of the guest's signature ("signature": the
  // Base64 PNG, "transaction": the terminal's reference it goes under), with the order
  // ("invoiceId"). Kept under the approval's key until each step is done, so that a sale whose
  // completion did not run (the program killed at the signature page, the recording refused)
  // is finished by the replay of the journal. The paid order's receipt the guest asked for
  // ("receipt": true) waits here too until a printer took it. A later keep under the same key
  // adds its steps.
  static inline const QString kStepKitchen = QStringLiteral("kitchen");
  static inline const QString kStepSignature = QStringLiteral("signature");
  static inline const QString kStepReceipt = QStringLiteral("receipt");
  struct FollowUp {
    QString key;      // the approval's key
    QString orderId;
    Json steps;
    bool has(const QString& step) const;
  };
  bool keepFollowUp(const QString& key, const Json& steps);
  // The step is done; the follow-up goes with its last step.
  bool followUpDone(const QString& key, const QString& step);
  QList<FollowUp> followUps() const;

  // What the order still has in flight: its approvals not recorded and its open entries.
  QList<Json> inFlightFor(const QString& orderId) const;

  // Rewrites the file with only its live entries (through a save file); empties it when
  // nothing is live. False when the rewrite failed (the file is then as it was).
  bool compact();
  // The number of lines in the file (for the compaction's checks).
  int lineCount() const;

  // "POSReferenceNumber" of a body.
  static QString referenceOf(const Json& body);
  // The key of an approval body: "invoiceId", "RefNum" (else "transactionNumber"),
  // "POSReferenceNumber", "authCode" and "totalAmount" in cents, joined, and the local
  // reference when there is one; empty when the body names neither a reference nor an order.
  static QString keyOf(const Json& body, const QString& localReference = {});
  // The body with its card number ("cardNum") cut to the last four digits.
  static Json withLastFour(Json body);
  // The last four digits of a card number as a terminal gave it (CardTextMask::lastFour).
  static QString lastFour(const QString& cardNumber);

  // Runs `job` with a copy of this journal on the journal's worker thread; awaiting the answer
  // gives its result back on the caller's thread. Not a coroutine itself: the job is moved to
  // the worker before this returns.
  // True when no job waits for or runs on the worker thread; every answer of a finished job is
  // then on its way to its caller's event queue.
  static bool workerIdle();

  template <class F>
  auto later(F job) const -> JournalJob<std::invoke_result_t<F, CardApprovalJournal&>> {
    using Result = std::invoke_result_t<F, CardApprovalJournal&>;
    auto state = std::make_shared<typename JournalJob<Result>::State>();
    state->home = _homeOfThisThread();
    _runOnWorker([copy = *this, job = std::move(job), state]() mutable {
      JournalJob<Result>::finish(std::move(state), job(copy));
    });
    return JournalJob<Result>(std::move(state));
  }

 private:
  struct State;
  // Reads the journal; the caller holds the lock. When some line does not read and
  // `mayRepair`, the file is kept aside and rewritten with the lines that read.
  State _read(bool mayRepair = true) const;
  // Takes one line of the journal into the state (state.lines is its line number).
  static void _apply(State& state, const Json& line);
  bool _setDamagedAside(const QByteArray& bytes, const QList<QByteArray>& readable, int damaged) const;
  bool _append(const Json& line);
  bool _compactLocked(const State& state);
  static void _keepOversizedAside(const QString& path);
  static void _runOnWorker(std::function<void()> job);
  // An object of the calling thread that answers of the worker are delivered to.
  static QObject* _homeOfThisThread();

  QString _path;
};

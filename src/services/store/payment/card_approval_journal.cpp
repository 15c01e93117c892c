/*
 * Keeps card sales on disk as JSON lines until they are finished, so that a restart finds what was
 * still under way. A sale starts with openSale, its approval from add closes that entry,
 * claimToSend and markSent note the sending, markRecorded ends it, and follow-up steps are kept
 * apart from it. No state is held in memory: each question replays the file through _read and
 * _apply into a State. Operations take JournalLock first and must not call one another while
 * holding it. Finished lines stay until _compactLocked rewrites the file.
 */
#include "services/store/payment/card_approval_journal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "models/store/payment/card_text_mask.h"
#include "utils/data_file.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/sp_utils.h"

Q_LOGGING_CATEGORY(lcPosJournal, "pos.payment.journal")

namespace {

// These words are the file's format. A changed one makes lines already on disk meaningless to
// _apply, which passes over kinds it does not know.
const char* const kJournalKind = "kind";
const char* const kJournalApproved = "approved";
const char* const kJournalSent = "sent";
const char* const kJournalRecorded = "recorded";
const char* const kJournalOpen = "open";
const char* const kJournalSettled = "settled";
const char* const kJournalFollow = "follow";
const char* const kJournalFollowDone = "followDone";
const char* const kJournalKey = "key";
const char* const kJournalLocal = "ref";
const char* const kJournalHow = "how";
const char* const kJournalReference = "POSReferenceNumber";
const char* const kJournalBody = "body";
const char* const kJournalOwner = "owner";
const char* const kJournalUnclaimed = "unclaimed";
const char* const kJournalAt = "at";
// journalLine finds an entry behind a torn start only by these exact bytes, so an entry's text has
// to begin with its kind, with no space after the brace.
const QByteArray kJournalLineStart = QByteArrayLiteral("{\"kind\"");

// Text and numbers compare alike: 12 and "12" both give 12. A missing field, null, a boolean or a
// nested value gives an empty string, which callers treat as not there.
QString journalText(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number()) return QString::fromStdString(it->dump());
  return {};
}

// A journal line as an object, or null. A line whose start was lost but which holds a whole
// entry after the torn part (written by an append that did not start on a fresh line) still
// gives that entry; `from` is where the entry starts in the line (0 for a whole line, -1 when
// nothing in it reads).
Json journalLine(const QByteArray& raw, qsizetype* from = nullptr) {
  Json line = parseJsonTextOrDiscarded(raw.constData(), raw.constData() + raw.size());
  if (from) *from = 0;
  if (line.is_object()) return line;
  // The search starts at 1 because the whole line was tried already. For
  // {"kind":"se{"kind":"recorded","key":"a"} the first parse fails, the second start is found at
  // 11, and the recorded entry is returned with from = 11.
  for (qsizetype at = raw.indexOf(kJournalLineStart, 1); at > 0; at = raw.indexOf(kJournalLineStart, at + 1)) {
    line = parseJsonTextOrDiscarded(raw.constData() + at, raw.constData() + raw.size());
    if (from) *from = at;
    if (line.is_object()) return line;
  }
  if (from) *from = -1;
  return Json();
}

// Syncs the folder that holds a newly made or replaced file, so its name survives a power loss.
void syncJournalFolder(const QString& folder) {
  // Best effort: a folder that cannot be opened or synced does not change the result of the write
  // that came before.
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Holds the exclusive lock on the journal's lock file for its lifetime. Every process and
// thread that opens the lock file gets its own open file description, so the lock keeps out
// the other process and the other thread alike; the kernel lets it go when the process dies.
class JournalLock {
 public:
  // Waits until the lock is free. A second JournalLock on the same journal in a thread that
  // already holds one would wait for ever, as each has its own open file description.
  explicit JournalLock(const QString& journalPath) {
    const QString folder = QFileInfo(journalPath).absolutePath();
    QDir().mkpath(folder);
    // The lock sits on a separate file because compaction replaces the journal by renaming; a lock
    // on the journal itself would stay with the old file.
    const QByteArray name = QFile::encodeName(journalPath + QStringLiteral(".lock"));
    _fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) {
      qCWarning(lcPosJournal) << "card approval journal lock cannot be opened:" << strerror(errno);
      return;
    }
    while (::flock(_fd, LOCK_EX) != 0) {
      // A signal can interrupt the wait, which is no failure; the lock is simply asked for again.
      if (errno == EINTR) continue;
      qCWarning(lcPosJournal) << "card approval journal cannot be locked:" << strerror(errno);
      ::close(_fd);
      _fd = -1;
      return;
    }
  }
  ~JournalLock() {
    if (_fd < 0) return;
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
  }
  JournalLock(const JournalLock&) = delete;
  JournalLock& operator=(const JournalLock&) = delete;
  // False when the lock file could not be opened or locked. Writers then give up; readers go on
  // but leave the file as it is.
  bool held() const { return _fd >= 0; }

 private:
  int _fd = -1;
};

// Keeps the journal's bytes as they are under `aside` before the journal is replaced: a
// second name of the same file where the file system allows it, else a private copy.
bool keepJournalAside(const QString& path, const QString& aside, const QByteArray& bytes) {
  const QByteArray from = QFile::encodeName(path);
  const QByteArray to = QFile::encodeName(aside);
  // A second name is enough because the journal is afterwards replaced by a renamed file, not
  // overwritten; the old bytes stay under the aside name.
  if (::link(from.constData(), to.constData()) == 0) {
    ::chmod(to.constData(), 0600);  // card data, whatever made the file
    return true;
  }
  // O_EXCL makes this fail if the name exists, so an earlier kept file is never overwritten.
  const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  // The copy counts only when every byte is written and synced; otherwise it is deleted, so no
  // partial file passes for the original.
  const bool kept = done == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!kept) ::unlink(to.constData());
  return kept;
}

// The name a damaged journal is kept under beside the journal ("<name>.corrupt-<UTC time>").
QString journalAsideName(const QString& path) {
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QString aside = path + QStringLiteral(".corrupt-") + stamp;
  // Two damaged journals in the same millisecond get -1, -2 and so on. The link test is needed
  // because exists() is false for a link whose target is gone.
  for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n) {
    aside = path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
  }
  return aside;
}

// Whether the process an owner names ("<pid>-...") still runs; an owner of another form is
// taken to.
bool ownerAlive(const QString& owner) {
  // For "4711-x" process 4711 is tested. Zero and negative numbers must not reach kill, where they
  // would address process groups.
  bool isNumber = false;
  const qint64 pid = owner.section(u'-', 0, 0).toLongLong(&isNumber);
  if (!isNumber || pid <= 0) return true;
  if (pid == qint64(::getpid())) return true;
  // Signal 0 only asks whether the process exists. A refusal for lack of rights also means that it
  // runs, so ESRCH alone counts as dead.
  return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

Json journalEntryLine(const char* kind, const QString& key) {
  Json line = Json::object();
  line[kJournalKind] = kind;
  line[kJournalKey] = key.toStdString();
  return line;
}

// The journal's worker thread: one for the process, started on first use and stopped when the
// application goes.
class JournalWorker {
 public:
  static JournalWorker& instance() {
    // The worker object is never deleted; only its thread is stopped when the application object
    // goes. A late idle() or run() therefore still finds a valid object.
    static JournalWorker* worker = [] {
      auto* made = new JournalWorker;
      qAddPostRoutine([] { JournalWorker::instance().stop(); });
      return made;
    }();
    return *worker;
  }
  // Jobs run one after another, in the order they were posted, on the worker's event loop.
  void run(std::function<void()> job) {
    std::lock_guard guard(_mutex);
    if (!_thread) {
      _thread = new QThread;
      _thread->setObjectName(QStringLiteral("card approval journal"));
      _context = new QObject;
      _context->moveToThread(_thread);
      QObject::connect(_thread, &QThread::finished, _context, &QObject::deleteLater);
      _thread->start();
    }
    // Counted before the job is posted, so idle() cannot answer true between posting and running;
    // the count drops only after the job has returned.
    ++_queued;
    QMetaObject::invokeMethod(
        _context,
        [this, job = std::move(job)] {
          job();
          --_queued;
        },
        Qt::QueuedConnection);
  }
  bool idle() const { return _queued.load() == 0; }
  void stop() {
    std::lock_guard guard(_mutex);
    if (!_thread) return;
    // quit ends the event loop after the job that is running, and wait blocks until then. The
    // context object is deleted through the thread's finished signal, so only its pointer is
    // reset.
    _thread->quit();
    _thread->wait();
    delete _thread;
    _thread = nullptr;
    _context = nullptr;
  }

 private:
  std::mutex _mutex;
  std::atomic<int> _queued{0};
  QThread* _thread = nullptr;
  QObject* _context = nullptr;
};

}  // namespace

// What a replay of the file gives. Each list holds keys in file order, and its hash holds the same
// keys with their contents, so both must change together. Keys in sent and claims are always keys
// of bodies; a claim can go while the sent mark stays.
struct CardApprovalJournal::State {
  QList<QString> order;
  QHash<QString, Json> bodies;
  QHash<QString, QString> locals;  // approval key -> local reference of its sale
  QSet<QString> sent;
  // The latest claim on a pending approval: its owner and when it was taken (epoch microseconds).
  QHash<QString, std::pair<QString, qint64>> claims;
  QList<QString> openOrder;
  QHash<QString, Json> openEntries;
  // Where each live approval and open entry began in the file (its line number): the rewrite
  // keeps that order, since an approval closes only the sale opened before it.
  QHash<QString, int> approvedAt;
  QHash<QString, int> openAt;
  // The steps still to do after an approval is recorded, by the approval's key.
  QList<QString> followOrder;
  QHash<QString, Json> follows;
  QHash<QString, int> followAt;
  // Lines counted so far, damaged ones included and blank ones not. During a replay it is the
  // number of the line being applied.
  int lines = 0;
};

CardApprovalJournal::CardApprovalJournal()
    : _path(QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(kFileName)) {
  // The file is checked before first use, so an oversized journal is dealt with before anything
  // reads or appends to it.
  admit(_path);
}

namespace {

// Guards the list of files moved aside for their size, since journals may be used from several
// threads.
std::mutex g_keptAsideMutex;
QStringList g_keptAside;

// The size of a regular file (not a link) at the path; -1 for anything else.
qint64 regularFileSize(const QString& path) {
  // lstat looks at the name itself, so a link is not followed and gives -1, as a missing file
  // does.
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return qint64(info.st_size);
}

}  // namespace

QStringList CardApprovalJournal::takeKeptAside() {
  const std::lock_guard guard(g_keptAsideMutex);
  // Hands the names out once: the list is emptied in the same step, and a second call gets only
  // what was added since.
  return std::exchange(g_keptAside, {});
}

void CardApprovalJournal::admit(const QString& path) {
  if (DataFile::problemWith(path, DataFile::kJournalLimit).isEmpty()) return;
  // Size alone is handled here, because live entries can be carried over into a new journal; any
  // other problem is left to DataFile::admit.
  if (regularFileSize(path) > DataFile::kJournalLimit) {
    _keepOversizedAside(path);
    return;
  }
  DataFile::admit(path, DataFile::kJournalLimit, QStringLiteral("Card approval journal"));
}

// Moves the whole file aside, replays its lines from there and writes only the live entries to a
// new journal. It takes the lock itself, so the caller must not hold it.
void CardApprovalJournal::_keepOversizedAside(const QString& path) {
  const JournalLock lock(path);
  if (!lock.held()) return;
  // Measured again under the lock. A result of -1, for a file that has meanwhile gone, also leaves
  // here.
  const qint64 size = regularFileSize(path);
  if (size <= DataFile::kJournalLimit) return;  // another process did it meanwhile
  const QString aside = DataFile::moveAsidePrivate(path);
  if (aside.isEmpty()) {
    qCWarning(lcPosJournal).noquote() << QStringLiteral("card approval journal %1 is %2 bytes, above the limit of %3, "
                                                        "and could not be moved aside; left as it is")
                                             .arg(path)
                                             .arg(size)
                                             .arg(DataFile::kJournalLimit);
    return;
  }
  // Line by line, skipping the holes of a sparse file, up to the read limit; a line longer
  // than any entry is skipped.
  constexpr qsizetype kLineLimit = 4 * 1024 * 1024;
  State state;
  qint64 read = 0;
  bool cut = false;
  // O_NONBLOCK keeps the open from hanging if the name turns out to be a pipe; the fstat test then
  // admits regular files only.
  const int fd = ::open(QFile::encodeName(aside).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat opened {};
  if (fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
    QByteArray line;
    bool overlong = false;
    // Ends the current line: counts it, applies it if it reads as an object, and starts the next
    // one empty. An overlong line is dropped without being counted.
    const auto take = [&state, &line, &overlong] {
      const QByteArray raw = line.trimmed();
      if (!overlong && !raw.isEmpty()) {
        ++state.lines;
        const Json entry = journalLine(raw);
        if (entry.is_object()) _apply(state, entry);
      }
      line.clear();
      overlong = false;
    };
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    off_t at = 0;
    for (;;) {
      // Jumps to the next stretch that holds data, so the empty ranges of a sparse file cost no
      // reading.
      const off_t data = ::lseek(fd, at, SEEK_DATA);
      if (data < 0) break;  // no data after `at`
      if (data > at) {
        take();  // a hole ends whatever line ran into it
        at = data;
      }
      const ssize_t n = ::pread(fd, chunk.data(), size_t(chunk.size()), at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      const char* from = chunk.constData();
      const char* const end = from + n;
      while (from < end) {
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
        const char* upTo = newline ? newline : end;
        if (!overlong) {
          line.append(from, qsizetype(upTo - from));
          // Once over the limit the collected bytes are freed and the rest is ignored up to the
          // next newline, which keeps memory bounded for a file without line ends.
          if (line.size() > kLineLimit) {
            overlong = true;
            line.clear();
          }
        }
        if (newline) take();
        from = newline ? newline + 1 : end;
      }
      at += n;
      read += n;
      if (read >= kOversizedReadLimit) {
        // True only if the file goes on beyond the limit. The line in progress may then be
        // incomplete and is not applied after the loop.
        cut = at < off_t(opened.st_size);
        break;
      }
    }
    if (!cut) take();
  }
  if (fd >= 0) ::close(fd);
  // With no live entry no new journal is written; the next append creates one.
  const int live = int(state.order.size() + state.openOrder.size() + state.followOrder.size());
  bool written = true;
  if (live > 0) {
    // The live lines become the journal, each where it stood (the compaction's rewrite).
    state.lines = live + int(state.sent.size()) + 1;
    // The count set just above is one more than _compactLocked takes for live, so it does not
    // return early. With 2 approvals, 1 of them sent, and 1 open sale, that is 5 against 4. The
    // lock is already held, hence not compact().
    written = CardApprovalJournal(path)._compactLocked(state);
  }
  qCWarning(lcPosJournal).noquote()
      << QStringLiteral("card approval journal %1 is %2 bytes, above the limit of %3; kept as %4, "
                        "%5 approvals not recorded and %6 open sales of it %7%8")
             .arg(path)
             .arg(size)
             .arg(DataFile::kJournalLimit)
             .arg(aside)
             .arg(state.order.size())
             .arg(state.openOrder.size())
             .arg(written ? QStringLiteral("are the journal now") : QStringLiteral("could not be written to the journal"))
             .arg(cut ? QStringLiteral(" (only its first %1 bytes were read)").arg(kOversizedReadLimit) : QString());
  const std::lock_guard guard(g_keptAsideMutex);
  g_keptAside.append(aside);
}

QString CardApprovalJournal::newReference() {
  // 16 characters: it may stand as the POS reference of a sale that has none of its own.
  return QUuid::createUuid().toString(QUuid::Id128).left(16);
}

QString CardApprovalJournal::referenceOf(const Json& body) { return journalText(body, kJournalReference); }

// Builds the identity of an approval, so the same body and local reference must give the same key
// on every call. Invoice 12, RefNum 7, no POS reference, authCode A1, total 10.5 and local
// reference r give 12|7||A1|1050|r; a missing part stays as an empty place.
QString CardApprovalJournal::keyOf(const Json& body, const QString& localReference) {
  if (!body.is_object()) return {};
  const QString order = journalText(body, "invoiceId");
  QString terminalReference = journalText(body, "RefNum");
  if (terminalReference.isEmpty()) terminalReference = journalText(body, "transactionNumber");
  const QString reference = referenceOf(body);
  // An authorization code and an amount alone do not identify a sale, so the key is empty and
  // callers refuse the approval.
  if (order.isEmpty() && terminalReference.isEmpty() && reference.isEmpty() && localReference.isEmpty()) return {};
  QString amount;
  // The total enters in hundredths, rounded, so tiny floating point differences do not make a
  // second key.
  if (const auto it = body.find("totalAmount"); it != body.end() && it->is_number())
    amount = QString::number(std::llround(it->get<double>() * 100));
  QStringList parts{order, terminalReference, reference, journalText(body, "authCode"), amount};
  if (!localReference.isEmpty()) parts.append(localReference);
  return parts.join(u'|');
}

QString CardApprovalJournal::lastFour(const QString& cardNumber) { return CardTextMask::lastFour(cardNumber); }

Json CardApprovalJournal::withLastFour(Json body) {
  if (!body.is_object()) return body;
  // Only fields at the top level are shortened. An object nested in the body, such as an answer,
  // has to be passed through separately.
  for (const char* field : {"cardNum", "cardNumber", "accountNumber"}) {
    const auto it = body.find(field);
    if (it == body.end() || !it->is_string()) continue;
    *it = lastFour(QString::fromStdString(it->get<std::string>())).toStdString();
  }
  return body;
}

// True means the approval is on disk. The key is taken from the body before shortening, which
// makes no difference as no card number enters it. With a local reference, the replay closes the
// open sale of that name.
bool CardApprovalJournal::add(const Json& body, const QString& localReference) {
  const QString key = keyOf(body, localReference);
  if (key.isEmpty()) return false;
  Json line = journalEntryLine(kJournalApproved, key);
  if (!localReference.isEmpty()) line[kJournalLocal] = localReference.toStdString();
  line[kJournalBody] = withLastFour(body);
  const JournalLock lock(_path);
  return lock.held() && _append(line);
}

CardApprovalJournal::Added CardApprovalJournal::addAgain(const Json& body, const QString& localReference) {
  Added added;
  const QString key = keyOf(body, localReference);
  if (key.isEmpty()) return added;
  Json line = journalEntryLine(kJournalApproved, key);
  if (!localReference.isEmpty()) line[kJournalLocal] = localReference.toStdString();
  line[kJournalBody] = withLastFour(body);
  const JournalLock lock(_path);
  if (!lock.held()) return added;
  // Looked up under the same lock as the append, so no other process can mark the approval in
  // between. Writing it again does not clear an earlier sent mark.
  added.sentBefore = _read().sent.contains(key);
  added.written = _append(line);
  return added;
}

// The POS reference is part of keyOf, so filling it in changes the key. It has to be done before
// the approval is added or looked up.
void CardApprovalJournal::giveReference(Json& body, const QString& localReference) {
  if (referenceOf(body).isEmpty() && !localReference.isEmpty()) body[kJournalReference] = localReference.toStdString();
}

// The field names matter to later lookups: invoiceId is what openSale and inFlightFor compare, and
// ecrRefNum is what noteLateAnswer searches for.
Json CardApprovalJournal::intent(const QString& orderId, const QString& terminalReference, double amount, double tip,
                                 const QString& terminalType, const QString& time) {
  Json entry = Json::object();
  entry["invoiceId"] = orderId.toStdString();
  entry["ecrRefNum"] = terminalReference.toStdString();
  entry["amount"] = amount;
  entry["tipAmount"] = tip;
  entry["terminalType"] = terminalType.toStdString();
  entry["time"] = time.toStdString();
  return entry;
}

// Notes the sending without an owner, so it sets no claim. For a key that is not pending the line
// is written, but the replay ignores it.
bool CardApprovalJournal::markSent(const QString& key) {
  const JournalLock lock(_path);
  return lock.held() && _append(journalEntryLine(kJournalSent, key));
}

CardApprovalJournal::Claim CardApprovalJournal::claimToSend(const QString& key, const QString& owner,
                                                           qint64 nowMicros) {
  if (key.isEmpty() || owner.isEmpty()) return Claim::notWritten;
  // Check and append happen under one lock; otherwise two processes could both find the approval
  // free and send it twice.
  const JournalLock lock(_path);
  if (!lock.held()) return Claim::notWritten;
  const State state = _read();
  if (!state.bodies.contains(key)) return Claim::notPending;
  if (const auto claim = state.claims.constFind(key); claim != state.claims.constEnd()) {
    const bool young = nowMicros - claim->second < kClaimLifetimeMicros;
    // A claim holds others off only while it is young and its process runs. The same owner may
    // claim again, which renews the time.
    if (claim->first != owner && young && ownerAlive(claim->first)) return Claim::claimedElsewhere;
  }
  // The claim is a sent line with owner and time, so claiming also sets the sent mark.
  Json line = journalEntryLine(kJournalSent, key);
  line[kJournalOwner] = owner.toStdString();
  line[kJournalAt] = nowMicros;
  return _append(line) ? Claim::claimed : Claim::notWritten;
}

// The replay drops the claim only if the owner is the one that holds it, and the sent mark stays.
// True tells that the line was written, not that a claim was there.
bool CardApprovalJournal::releaseClaim(const QString& key, const QString& owner) {
  if (key.isEmpty() || owner.isEmpty()) return false;
  Json line = journalEntryLine(kJournalUnclaimed, key);
  line[kJournalOwner] = owner.toStdString();
  const JournalLock lock(_path);
  return lock.held() && _append(line);
}

bool CardApprovalJournal::markRecorded(const QString& key) {
  const JournalLock lock(_path);
  if (!lock.held() || !_append(journalEntryLine(kJournalRecorded, key))) return false;
  // The result of the compaction is not used: the recorded line is already on disk, and a replay
  // of the longer file gives the same state.
  _compactLocked(_read());
  return true;
}

// The entry must carry its own key. A second call with the same key replaces the body and keeps
// the sale's place in the file.
bool CardApprovalJournal::addOpen(const Json& entry) {
  const QString key = journalText(entry, kJournalKey);
  if (key.isEmpty()) return false;
  Json line = journalEntryLine(kJournalOpen, key);
  line[kJournalBody] = withLastFour(entry);
  const JournalLock lock(_path);
  return lock.held() && _append(line);
}

bool CardApprovalJournal::settleOpen(const QString& key, const QString& how) {
  Json line = journalEntryLine(kJournalSettled, key);
  // The reason is for readers of the file; the replay of a settled line looks at the key alone,
  // and a later compaction drops it.
  if (!how.isEmpty()) line[kJournalHow] = how.toStdString();
  const JournalLock lock(_path);
  if (!lock.held() || !_append(line)) return false;
  _compactLocked(_read());
  return true;
}

CardApprovalJournal::Opening CardApprovalJournal::openSale(const QString& localReference, Json intent,
                                                           qint64 nowMicros) {
  if (localReference.isEmpty() || !intent.is_object()) return Opening::notWritten;
  const QString orderId = journalText(intent, "invoiceId");
  const JournalLock lock(_path);
  if (!lock.held()) return Opening::notWritten;
  const State state = _read();
  // One order may have one card sale under way: a pending approval or an open entry for it refuses
  // the new one. A sale without an order id skips this test.
  if (!orderId.isEmpty()) {
    for (const QString& key : state.order) {
      if (journalText(state.bodies[key], "invoiceId") == orderId) return Opening::inFlight;
    }
    for (const QString& key : state.openOrder) {
      if (journalText(state.openEntries[key], "invoiceId") == orderId) return Opening::inFlight;
    }
  }
  // The key goes into the body too, because open() hands out bodies only and callers need it to
  // settle the sale. The time is what expireOpen measures from.
  intent[kJournalKey] = localReference.toStdString();
  intent["stage"] = "intent";
  intent["at"] = nowMicros;
  Json line = journalEntryLine(kJournalOpen, localReference);
  line[kJournalBody] = withLastFour(std::move(intent));
  return _append(line) ? Opening::started : Opening::notWritten;
}

bool CardApprovalJournal::markUnknown(const QString& localReference, const Json& answer) {
  const JournalLock lock(_path);
  if (!lock.held()) return false;
  const State state = _read();
  // A sale already approved or settled is no longer open and must not be brought back by a new
  // open line.
  if (!state.openEntries.contains(localReference)) return false;
  Json entry = state.openEntries[localReference];
  entry["stage"] = "unknown";
  // The answer is shortened by itself because withLastFour does not look inside nested objects.
  if (answer.is_object()) entry["answer"] = withLastFour(answer);
  Json line = journalEntryLine(kJournalOpen, localReference);
  line[kJournalBody] = withLastFour(std::move(entry));
  return _append(line);
}

bool CardApprovalJournal::noteLateAnswer(const QString& terminalReference, const Json& answer) {
  if (terminalReference.isEmpty()) return false;
  const JournalLock lock(_path);
  if (!lock.held()) return false;
  const State state = _read();
  // Searched from the newest entry back, so if a terminal reference was used twice the answer goes
  // to the later sale.
  for (auto key = state.openOrder.crbegin(); key != state.openOrder.crend(); ++key) {
    Json entry = state.openEntries[*key];
    if (journalText(entry, "ecrRefNum") != terminalReference) continue;
    entry["stage"] = "late answer";
    entry["answer"] = withLastFour(answer);
    Json line = journalEntryLine(kJournalOpen, *key);
    line[kJournalBody] = std::move(entry);
    return _append(line);
  }
  return false;
}

QList<Json> CardApprovalJournal::expireOpen(qint64 nowMicros, qint64 lifetimeMicros) {
  QList<Json> expired;
  const JournalLock lock(_path);
  if (!lock.held()) return expired;
  const State state = _read();
  for (const QString& key : state.openOrder) {
    const Json& entry = state.openEntries[key];
    const auto at = entry.find("at");
    // An entry without a whole-number time has no known age and is never expired here.
    if (at == entry.end() || !at->is_number_integer()) continue;
    // The lifetime itself already counts as expired: opened at 100 with a lifetime of 60, a sale
    // stays at 159 and goes at 160.
    if (nowMicros - at->get<qint64>() < lifetimeMicros) continue;
    Json line = journalEntryLine(kJournalSettled, key);
    line[kJournalHow] = "expired";
    // Reported only when its settled line is on disk; one that could not be written stays open and
    // is met again at the next call.
    if (_append(line)) expired.append(entry);
  }
  if (!expired.isEmpty()) _compactLocked(_read());
  return expired;
}

bool CardApprovalJournal::compact() {
  const JournalLock lock(_path);
  return lock.held() && _compactLocked(_read());
}

// The caller must hold the lock and pass a state read under it, or entries appended in between
// would be lost in the rewrite.
bool CardApprovalJournal::_compactLocked(const State& state) {
  // The number of lines a rewritten file would have. An open line, its approval and a sent line
  // make 3, while live is 2 as the approval closed the sale, so the file is rewritten.
  const int live = int(state.order.size() + state.sent.size() + state.openOrder.size() + state.followOrder.size());
  if (state.lines <= live) return true;  // nothing finished to drop
  // With nothing live the file is emptied in place and kept, so its permissions stay as they are.
  if (state.order.isEmpty() && state.openOrder.isEmpty() && state.followOrder.isEmpty()) {
    QFile file(_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool synced = ::fsync(file.handle()) == 0;
    file.close();
    return synced;
  }
  // Only what is still live, each where it began in the file (an approval followed by its mark
  // that it was sent), with its latest body: read again, the lines give the same state, since an
  // approval closes only the sale opened before it under its local reference.
  enum class What { open, approval, followUp };
  struct Live {
    int at = 0;
    What what = What::open;
    QString key;
  };
  QList<Live> kept;
  for (const QString& key : state.openOrder) kept.append(Live{state.openAt.value(key), What::open, key});
  for (const QString& key : state.order) kept.append(Live{state.approvedAt.value(key), What::approval, key});
  for (const QString& key : state.followOrder) kept.append(Live{state.followAt.value(key), What::followUp, key});
  std::stable_sort(kept.begin(), kept.end(), [](const Live& a, const Live& b) { return a.at < b.at; });
  QByteArray bytes;
  const auto put = [&bytes](const Json& line) {
    bytes.append(QByteArray::fromStdString(line.dump()));
    bytes.append('\n');
  };
  for (const Live& entry : kept) {
    const QString& key = entry.key;
    if (entry.what == What::open) {
      Json line = journalEntryLine(kJournalOpen, key);
      line[kJournalBody] = state.openEntries[key];
      put(line);
      continue;
    }
    if (entry.what == What::followUp) {
      Json line = journalEntryLine(kJournalFollow, key);
      line[kJournalBody] = state.follows[key];
      put(line);
      continue;
    }
    Json line = journalEntryLine(kJournalApproved, key);
    if (const QString local = state.locals.value(key); !local.isEmpty()) line[kJournalLocal] = local.toStdString();
    line[kJournalBody] = state.bodies[key];
    put(line);
    if (state.sent.contains(key)) {
      Json sent = journalEntryLine(kJournalSent, key);
      // Owner and time are carried over, so a compaction does not free an approval that another
      // process is sending. After a released claim the plain sent mark is written.
      if (const auto claim = state.claims.constFind(key); claim != state.claims.constEnd()) {
        sent[kJournalOwner] = claim->first.toStdString();
        sent[kJournalAt] = claim->second;
      }
      put(sent);
    }
  }
  // The new content goes to a temporary file that commit renames over the journal, so an
  // interruption leaves either the old file or the new one, whole.
  QSaveFile file(_path);
  if (!file.open(QIODevice::WriteOnly)) {
    qCWarning(lcPosJournal) << "card approval journal cannot be compacted:" << file.errorString();
    return false;
  }
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    qCWarning(lcPosJournal) << "card approval journal compaction failed:" << file.errorString();
    return false;
  }
  syncJournalFolder(QFileInfo(_path).absolutePath());
  return true;
}

// The caller must hold the lock. True is returned only after the entry is written in full and
// synced.
bool CardApprovalJournal::_append(const Json& line) {
  const QString folder = QFileInfo(_path).absolutePath();
  QDir().mkpath(folder);
  const bool fresh = !QFileInfo::exists(_path);
  // Card data: this user only, from the file's creation on.
  const int fd = ::open(QFile::encodeName(_path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    qCWarning(lcPosJournal) << "card approval journal cannot be opened:" << strerror(errno);
    return false;
  }
  QByteArray bytes;
  // A line cut short (no newline at the end) is ended first, so this entry has its own line.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    char last = '\n';
    // An unreadable last byte is treated as a torn line. The extra newline does no harm, since
    // blank lines are skipped on reading.
    if (::pread(fd, &last, 1, info.st_size - 1) != 1) last = 0;
    if (last != '\n') bytes.append('\n');
  }
  bytes.append(QByteArray::fromStdString(line.dump()));
  bytes.append('\n');
  qsizetype done = 0;
  // A write may take only part of the bytes, so the rest is sent again. If it stops midway, the
  // next append ends the torn line first.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  bool written = done == bytes.size();
  // The error number is saved at once, since the calls that follow can overwrite it before it is
  // logged.
  const int writeError = written ? 0 : errno;
  if (written && ::fsync(fd) != 0) written = false;
  ::close(fd);
  if (fresh) syncJournalFolder(folder);
  if (!written) qCWarning(lcPosJournal) << "card approval journal write failed:" << strerror(writeError ? writeError : errno);
  return written;
}

bool CardApprovalJournal::_setDamagedAside(const QByteArray& bytes, const QList<QByteArray>& readable,
                                           int damaged) const {
  const QString aside = journalAsideName(_path);
  // The old bytes are kept before the journal is replaced. If that fails, nothing is changed and
  // the damaged file remains the journal.
  if (!keepJournalAside(_path, aside, bytes)) {
    qCWarning(lcPosJournal).noquote()
        << QStringLiteral("card approval journal %1 has %2 damaged lines and could not be kept aside (%3); left as it is")
               .arg(_path)
               .arg(damaged)
               .arg(QString::fromLocal8Bit(strerror(errno)));
    return false;
  }
  QByteArray fresh;
  for (const QByteArray& line : readable) {
    fresh.append(line);
    fresh.append('\n');
  }
  QSaveFile file(_path);
  bool written = file.open(QIODevice::WriteOnly);
  if (written) {
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    written = file.write(fresh) == fresh.size() && file.commit();
  }
  // The original is still in place when the rewrite fails, so the copy is removed again; otherwise
  // each later read would add another.
  if (!written) {
    ::unlink(QFile::encodeName(aside).constData());
    qCWarning(lcPosJournal).noquote()
        << QStringLiteral("card approval journal %1 has %2 damaged lines and could not be rewritten (%3); left as it is")
               .arg(_path)
               .arg(damaged)
               .arg(file.errorString());
    return false;
  }
  syncJournalFolder(QFileInfo(_path).absolutePath());
  // Counts and names only: the lines hold card approvals.
  qCWarning(lcPosJournal).noquote()
      << QStringLiteral("card approval journal %1 had %2 damaged lines; kept as %3, its %4 readable lines are the journal now")
             .arg(_path)
             .arg(damaged)
             .arg(aside)
             .arg(readable.size());
  return true;
}

// Applies one line to the state. It must be called in file order, with state.lines already
// counting this line; lines lacking what their kind needs change nothing.
void CardApprovalJournal::_apply(State& state, const Json& line) {
  const QString kind = journalText(line, kJournalKind);
  const auto body = line.is_object() ? line.find(kJournalBody) : line.end();
  const bool hasBody = line.is_object() && body != line.end() && body->is_object();
  if (kind == QLatin1String(kJournalApproved)) {
    if (!hasBody) return;
    const QString local = journalText(line, kJournalLocal);
    QString key = journalText(line, kJournalKey);
    if (key.isEmpty()) key = keyOf(*body, local);
    if (key.isEmpty()) return;
    // The first line of a key fixes its place; a repeated approval replaces only the body.
    if (!state.bodies.contains(key)) {
      state.order.append(key);
      state.approvedAt.insert(key, state.lines);
    }
    state.bodies.insert(key, *body);
    if (!local.isEmpty()) {
      // The answer written over the sale's intent.
      state.locals.insert(key, local);
      state.openEntries.remove(local);
      state.openOrder.removeAll(local);
      state.openAt.remove(local);
    }
  } else if (kind == QLatin1String(kJournalSent)) {
    const QString key = journalText(line, kJournalKey);
    // A sent line counts only after its approval, so one for a recorded or unknown key leaves no
    // stray mark.
    if (state.bodies.contains(key)) {
      state.sent.insert(key);
      const QString owner = journalText(line, kJournalOwner);
      const auto at = line.find(kJournalAt);
      if (!owner.isEmpty() && at != line.end() && at->is_number_integer())
        state.claims.insert(key, {owner, at->get<qint64>()});
    }
  } else if (kind == QLatin1String(kJournalUnclaimed)) {
    const QString key = journalText(line, kJournalKey);
    const auto claim = state.claims.constFind(key);
    if (claim != state.claims.constEnd() && claim->first == journalText(line, kJournalOwner)) state.claims.remove(key);
  } else if (kind == QLatin1String(kJournalRecorded)) {
    // Removes every trace of the approval but leaves its follow-up steps, which are tracked
    // separately and end with followDone lines.
    const QString key = journalText(line, kJournalKey);
    state.bodies.remove(key);
    state.sent.remove(key);
    state.claims.remove(key);
    state.locals.remove(key);
    state.order.removeAll(key);
    state.approvedAt.remove(key);
  } else if (kind == QLatin1String(kJournalOpen)) {
    if (!hasBody) return;
    const QString key = journalText(line, kJournalKey);
    if (key.isEmpty()) return;
    if (!state.openEntries.contains(key)) {
      state.openOrder.append(key);
      state.openAt.insert(key, state.lines);
    }
    state.openEntries.insert(key, *body);
  } else if (kind == QLatin1String(kJournalSettled)) {
    const QString key = journalText(line, kJournalKey);
    state.openEntries.remove(key);
    state.openOrder.removeAll(key);
    state.openAt.remove(key);
  } else if (kind == QLatin1String(kJournalFollow)) {
    if (!hasBody) return;
    const QString key = journalText(line, kJournalKey);
    if (key.isEmpty()) return;
    if (!state.follows.contains(key)) {
      state.followOrder.append(key);
      state.followAt.insert(key, state.lines);
      state.follows.insert(key, Json::object());
    }
    Json& steps = state.follows[key];
    // Steps are merged by name: a later line adds new ones and overwrites equal ones, and the
    // others remain.
    for (auto it = body->begin(); it != body->end(); ++it) steps[it.key()] = it.value();
  } else if (kind == QLatin1String(kJournalFollowDone)) {
    const QString key = journalText(line, kJournalKey);
    if (!state.follows.contains(key)) return;
    Json& steps = state.follows[key];
    steps.erase(journalText(line, kJournalHow).toStdString());
    // Fields that are not steps, such as invoiceId, do not keep the entry alive. With kitchen and
    // receipt stored, finishing the receipt leaves the entry, and finishing the kitchen removes
    // it.
    if (!steps.contains(kStepKitchen.toStdString()) && !steps.contains(kStepSignature.toStdString()) &&
        !steps.contains(kStepReceipt.toStdString())) {
      state.follows.remove(key);
      state.followOrder.removeAll(key);
      state.followAt.remove(key);
    }
  }
}

bool CardApprovalJournal::FollowUp::has(const QString& step) const {
  return steps.is_object() && steps.contains(step.toStdString());
}

// A call for a key that has steps already adds to them, as the replay merges the lines.
bool CardApprovalJournal::keepFollowUp(const QString& key, const Json& steps) {
  if (key.isEmpty() || !steps.is_object()) return false;
  Json line = journalEntryLine(kJournalFollow, key);
  line[kJournalBody] = steps;
  const JournalLock lock(_path);
  return lock.held() && _append(line);
}

bool CardApprovalJournal::followUpDone(const QString& key, const QString& step) {
  Json line = journalEntryLine(kJournalFollowDone, key);
  line[kJournalHow] = step.toStdString();
  const JournalLock lock(_path);
  if (!lock.held() || !_append(line)) return false;
  _compactLocked(_read());
  return true;
}

QList<CardApprovalJournal::FollowUp> CardApprovalJournal::followUps() const {
  const JournalLock lock(_path);
  // Without the lock the file is still read, but not repaired, since a rewrite could collide with
  // another process.
  const State state = _read(lock.held());
  QList<FollowUp> result;
  for (const QString& key : state.followOrder) {
    const Json steps = state.follows.value(key);
    result.append(FollowUp{.key = key, .orderId = journalText(steps, "invoiceId"), .steps = steps});
  }
  return result;
}

// Rebuilds the state from the whole file. A file that is missing or cannot be opened gives an
// empty state, the same as a journal with nothing in it.
CardApprovalJournal::State CardApprovalJournal::_read(bool mayRepair) const {
  State state;
  QFile file(_path);
  if (!file.open(QIODevice::ReadOnly)) return state;
  const QByteArray bytes = file.readAll();
  file.close();
  // Every line that reads, as it stands (an entry found after a torn start: from its start),
  // for a fresh journal when some line does not read.
  QList<QByteArray> readable;
  int damaged = 0;
  for (const QByteArray& text : bytes.split('\n')) {
    const QByteArray raw = text.trimmed();
    if (raw.isEmpty()) continue;
    // Counted before the line is applied, because _apply stores the count as the line's place.
    ++state.lines;
    qsizetype from = 0;
    const Json line = journalLine(raw, &from);
    // A place above 0 means a torn start with a readable entry behind it, and -1 means nothing
    // reads. Both count as damaged, but the first still adds its entry to the fresh journal.
    if (from != 0) ++damaged;
    if (from >= 0) readable.append(raw.mid(from));
    _apply(state, line);
  }
  // A damaged line is never lost from sight: the file as it was is kept aside and the journal
  // goes on with every line that reads (each an approval or a step of one).
  if (damaged > 0 && mayRepair && _setDamagedAside(bytes, readable, damaged)) state.lines = int(readable.size());
  // After a repair the places still come from the damaged file. That is enough for compaction,
  // which uses only their order.
  return state;
}

QList<Json> CardApprovalJournal::pending() const {
  QList<Json> result;
  for (const Pending& entry : pendingEntries()) result.append(entry.body);
  return result;
}

QList<CardApprovalJournal::Pending> CardApprovalJournal::pendingEntries() const {
  const JournalLock lock(_path);
  const State state = _read(lock.held());
  QList<Pending> result;
  for (const QString& key : state.order)
    result.append(Pending{.key = key, .body = state.bodies.value(key), .sent = state.sent.contains(key)});
  return result;
}

bool CardApprovalJournal::isPending(const QString& key) const {
  const JournalLock lock(_path);
  return _read(lock.held()).bodies.contains(key);
}

bool CardApprovalJournal::wasSent(const QString& key) const {
  // Recording an approval removes its mark, so the answer is false again afterwards.
  const JournalLock lock(_path);
  return _read(lock.held()).sent.contains(key);
}

QList<Json> CardApprovalJournal::open() const {
  const JournalLock lock(_path);
  const State state = _read(lock.held());
  QList<Json> result;
  for (const QString& key : state.openOrder) result.append(state.openEntries.value(key));
  return result;
}

QList<Json> CardApprovalJournal::inFlightFor(const QString& orderId) const {
  const JournalLock lock(_path);
  const State state = _read(lock.held());
  QList<Json> result;
  // An empty id would otherwise match each entry that has no order id.
  if (orderId.isEmpty()) return result;
  // Approvals come first and open sales after them, each group in file order.
  for (const QString& key : state.order) {
    if (journalText(state.bodies[key], "invoiceId") == orderId) result.append(state.bodies[key]);
  }
  for (const QString& key : state.openOrder) {
    if (journalText(state.openEntries[key], "invoiceId") == orderId) result.append(state.openEntries[key]);
  }
  return result;
}

int CardApprovalJournal::lineCount() const {
  const JournalLock lock(_path);
  return _read(lock.held()).lines;
}

// Asking does not start the thread; that happens with the first job.
bool CardApprovalJournal::workerIdle() { return JournalWorker::instance().idle(); }

void CardApprovalJournal::_runOnWorker(std::function<void()> job) { JournalWorker::instance().run(std::move(job)); }


QObject* CardApprovalJournal::_homeOfThisThread() {
  // Never deleted: an answer may still be on its way to it when a caller is gone.
  thread_local QObject* home = new QObject;
  return home;
}

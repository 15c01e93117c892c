/*
 * Keeps print jobs on disk, one file each, so that a later run can take them up in sequence order.
 * save encodes a record and puts it in place through a temporary file; load decodes the files
 * again. Both fill _files, the map from id to file name that remove relies on, and keep _nextSeq
 * above the sequence numbers they meet. The folder lock is a separate step for the caller: save,
 * load and remove do not check that claim succeeded.
 */
#include "receipt_generator/print_queue_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "utils/data_file.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/log_categories.h"

namespace {

// Marks a file as a job. If it changes, decode rejects the files already stored and load sets them
// aside unprinted.
const QByteArray kMagic = QByteArrayLiteral("POS-PRINT-JOB 1\n");
const QString kSuffix = QStringLiteral(".job");
const QString kTempSuffix = QStringLiteral(".tmp");

// write() may take only part of the data: if it takes 4 of 10 bytes, the next call starts at
// offset 4 with 6 left. An interrupted call is repeated; a result of 0 counts as failure, so the
// loop cannot spin.
bool writeAllTo(int fd, const QByteArray& bytes) {
  qsizetype at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
  }
  return true;
}

// A rename changes the folder, which syncing the file itself does not cover. The result is not
// reported, so save succeeds even if this step fails.
void syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PrintQueueStore::PrintQueueStore(QString folder) : _folder(std::move(folder)) {}

PrintQueueStore::~PrintQueueStore() {
  if (_lockFd >= 0) ::close(_lockFd);
}

// The lock lasts as long as the descriptor is open, so it is kept until the destructor. Another
// holder makes this return false at once instead of waiting.
bool PrintQueueStore::claim() {
  if (_lockFd >= 0) return true;
  if (_folder.isEmpty() || !QDir().mkpath(_folder)) return false;
  const QByteArray path = QFile::encodeName(QDir(_folder).filePath(QStringLiteral(".lock")));
  // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
  // beyond the life of this process.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  _lockFd = fd;
  return true;
}

// Layout: the magic line, one line of JSON, then the raw bytes. dump() without indent escapes line
// breaks inside strings, so the first newline after the magic ends the head even if the job data
// contains newlines.
QByteArray PrintQueueStore::encode(const Record& record) {
  Json head = Json::object();
  head["seq"] = record.seq;
  head["id"] = record.id.toStdString();
  head["key"] = record.key.toStdString();
  head["printer"] = record.printerName.toStdString();
  head["beep"] = record.beep;
  head["added"] = record.addedMs;
  head["size"] = qint64(record.bytes.size());
  head["sha256"] = QCryptographicHash::hash(record.bytes, QCryptographicHash::Sha256).toHex().toStdString();
  QByteArray out = kMagic;
  out += QByteArray::fromStdString(head.dump());
  out += '\n';
  out += record.bytes;
  return out;
}

// Fills the record as it reads, so its contents count only when true is returned. A missing beep
// or printer is accepted as 0 or empty.
bool PrintQueueStore::decode(const QByteArray& bytes, Record& record) {
  if (!bytes.startsWith(kMagic)) return false;
  const qsizetype end = bytes.indexOf('\n', kMagic.size());
  if (end < 0) return false;
  const Json head = parseJsonTextOrDiscarded(bytes.constData() + kMagic.size(), bytes.constData() + end);
  if (!head.is_object()) return false;
  auto text = [&](const char* name) {
    const auto it = head.find(name);
    return it != head.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
  };
  auto number = [&](const char* name, qint64& out) {
    const auto it = head.find(name);
    if (it == head.end() || !it->is_number_integer()) return false;
    out = it->get<qint64>();
    return true;
  };
  qint64 size = -1, beep = 0;
  if (!number("seq", record.seq) || !number("size", size) || !number("added", record.addedMs)) return false;
  number("beep", beep);
  record.id = text("id");
  record.key = text("key");
  record.printerName = text("printer");
  record.beep = int(beep);
  // The data must be exactly as long as the head says: with the newline at index 116 in a file of
  // 122 bytes, 122 - 116 - 1 = 5 bytes remain. A file cut short fails here, before the hash is
  // computed.
  if (record.id.isEmpty() || record.key.isEmpty() || size < 0 || bytes.size() - end - 1 != size) return false;
  record.bytes = bytes.mid(end + 1);
  return QCryptographicHash::hash(record.bytes, QCryptographicHash::Sha256).toHex() ==
         text("sha256").toLatin1();
}

// Sequence 42 gives "000000000042-<id>.job"; the zeros make the order of names follow the order of
// numbers up to twelve digits.
QString PrintQueueStore::_fileOf(const Record& record) const {
  return QStringLiteral("%1-%2%3").arg(record.seq, 12, 10, QLatin1Char('0')).arg(record.id, kSuffix);
}

bool PrintQueueStore::save(const Record& record) {
  if (_folder.isEmpty() || !QDir().mkpath(_folder)) return false;
  const QString name = _fileOf(record);
  const QString path = QDir(_folder).filePath(name);
  const QString temp = path + kTempSuffix;
  const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The data is synced before the rename, so the final name does not appear for contents that may
  // not have reached the disk.
  const bool written = writeAllTo(fd, encode(record)) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
    QFile::remove(temp);
    return false;
  }
  syncFolder(_folder);
  _files.insert(record.id, name);
  _nextSeq = std::max(_nextSeq, record.seq + 1);
  return true;
}

bool PrintQueueStore::remove(const QString& id) {
  // The id is forgotten whether or not the file can be deleted, so a second call for it returns
  // false.
  const QString name = _files.take(id);
  if (name.isEmpty()) return false;
  return QFile::remove(QDir(_folder).filePath(name));
}

QList<PrintQueueStore::Record> PrintQueueStore::load() {
  QList<Record> out;
  _files.clear();
  if (_folder.isEmpty()) return out;
  QDir dir(_folder);
  if (!dir.exists()) return out;
  const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString path = dir.filePath(name);
    if (name.endsWith(kTempSuffix)) {
      // A job whose write did not finish was never handed over: its builder was told so.
      QFile::remove(path);
      continue;
    }
    if (!name.endsWith(kSuffix)) continue;
    const DataFile::Read read = DataFile::read(path, kJobFileLimit, QStringLiteral("Print queue"));
    // A file that cannot be read is skipped and left where it is, unlike a damaged one, which is
    // moved aside.
    if (!read.ok()) continue;
    Record record;
    if (!decode(read.bytes, record)) {
      const QString aside = DataFile::moveAside(path);
      qCWarning(lcPrinting).noquote() << QStringLiteral("Print queue: %1 is damaged; kept as %2 and not printed")
                                             .arg(path, aside.isEmpty() ? QStringLiteral("(could not be moved)") : aside);
      continue;
    }
    _files.insert(record.id, name);
    _nextSeq = std::max(_nextSeq, record.seq + 1);
    out.append(std::move(record));
  }
  // Sorted by the number in the head, since the listing follows the file names; equal numbers keep
  // their name order.
  std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) { return a.seq < b.seq; });
  return out;
}

/*
 * Checks what lies at a path before it is used as a data file, and gets whatever fails out of the
 * way. problemWith() judges the path by name; readInPlace() judges it again on the open descriptor
 * and while reading. read() and admit() add the consequence: the refused entry is renamed if
 * possible and the outcome logged. Nothing is kept between calls, so an answer holds only for the
 * moment it was given.
 */
#include "utils/data_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "utils/log_categories.h"

namespace DataFile {

namespace {

QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
  if (S_ISCHR(mode)) return QStringLiteral("a character device");
  if (S_ISBLK(mode)) return QStringLiteral("a block device");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  return QStringLiteral("not a regular file");
}

QString sizeProblem(qint64 size, qint64 maxBytes) {
  return QStringLiteral("is %1 bytes, above the limit of %2").arg(size).arg(maxBytes);
}

// Call after the move has been tried: an empty `keptAs` is what picks the message that nothing
// could be moved.
void logRefused(const QString& what, const QString& path, const QString& problem, const QString& keptAs) {
  if (!keptAs.isEmpty()) {
    qCWarning(lcFoundation).noquote()
        << QStringLiteral("%1: %2 %3; kept as %4 and started without it").arg(what, path, problem, keptAs);
  } else {
    qCWarning(lcFoundation).noquote()
        << QStringLiteral("%1: %2 %3 and could not be moved aside; started without it").arg(what, path, problem);
  }
}

}  // namespace

// lstat() comes first so that a link to nothing is told from nothing at all: the first is a
// problem, the second gives the empty text.
QString problemWith(const QString& path, qint64 maxBytes) {
  const QByteArray name = QFile::encodeName(path);
  struct stat link {};
  if (::lstat(name.constData(), &link) != 0) {
    // Only ENOENT counts as nothing there; a parent folder that may not be searched, for one, is a
    // problem.
    return errno == ENOENT ? QString() : QStringLiteral("cannot be examined (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
  }
  struct stat target = link;
  if (S_ISLNK(link.st_mode)) {
    if (::stat(name.constData(), &target) != 0) return QStringLiteral("is a link to nothing");
    if (!S_ISREG(target.st_mode)) return QStringLiteral("is a link to ") + kindOf(target.st_mode);
  }
  if (!S_ISREG(target.st_mode)) return QStringLiteral("is ") + kindOf(target.st_mode);
  if (qint64(target.st_size) > maxBytes) return sizeProblem(qint64(target.st_size), maxBytes);
  return {};
}

QString moveAside(const QString& path) {
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QString aside = path + QStringLiteral(".corrupt-") + stamp;
  // exists() follows links and is false for a link to nothing, so isSymLink() is asked too;
  // otherwise rename() would replace such a link.
  for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n) {
    aside = path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
  }
  // rename() moves the link or the special file itself, never what it points to.
  if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) return {};
  return aside;
}

QString moveAsidePrivate(const QString& path) {
  const QString aside = moveAside(path);
  if (aside.isEmpty()) return aside;
  const QByteArray name = QFile::encodeName(aside);
  struct stat info {};
  // chmod() follows links, so a moved link is left alone. A folder also gets the execute bit,
  // which its owner needs to enter it.
  if (::lstat(name.constData(), &info) == 0 && !S_ISLNK(info.st_mode))
    ::chmod(name.constData(), S_ISDIR(info.st_mode) ? S_IRWXU : (S_IRUSR | S_IWUSR));
  return aside;
}

bool admit(const QString& path, qint64 maxBytes, const QString& what) {
  const QString problem = problemWith(path, maxBytes);
  if (problem.isEmpty()) return true;
  logRefused(what, path, problem, moveAside(path));
  return false;
}

Read read(const QString& path, qint64 maxBytes, const QString& what) {
  Read result = readInPlace(path, maxBytes);
  if (result.status != Status::refused) return result;
  result.keptAs = moveAside(path);
  logRefused(what, path, result.problem, result.keptAs);
  return result;
}

Read readInPlace(const QString& path, qint64 maxBytes) {
  Read result;
  auto refuse = [&](QString problem) {
    result.status = Status::refused;
    result.bytes.clear();
    result.problem = std::move(problem);
    return result;
  };
  const QString problem = problemWith(path, maxBytes);
  if (!problem.isEmpty()) return refuse(problem);
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK: should a FIFO take the file's place after the look above, opening it does not wait.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // The usual end for a missing file too, as problemWith() has no complaint about one: the
    // status is still `missing`.
    if (errno == ENOENT) return result;
    return refuse(QStringLiteral("cannot be opened (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
  }
  // Another file may have taken the path since problemWith() looked, so type and size are taken
  // again from the descriptor.
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return refuse(QStringLiteral("is ") + kindOf(opened.st_mode));
  }
  if (qint64(opened.st_size) > maxBytes) {
    ::close(fd);
    return refuse(sizeProblem(qint64(opened.st_size), maxBytes));
  }
  QByteArray bytes;
  bytes.reserve(qsizetype(opened.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close() may change errno, so it is saved for the message.
      const int err = errno;
      ::close(fd);
      return refuse(QStringLiteral("could not be read (%1)").arg(QString::fromLocal8Bit(std::strerror(err))));
    }
    bytes.append(chunk, qsizetype(n));
    // A file still being written can outgrow the size fstat() gave; checking after each chunk
    // holds at most 64 KiB above the limit.
    if (bytes.size() > maxBytes) {
      ::close(fd);
      return refuse(QStringLiteral("grew above the limit of %1 bytes while read").arg(maxBytes));
    }
  }
  ::close(fd);
  result.status = Status::ok;
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace DataFile

/*
 * Switches on the kind: POSIX calls make the link and the pipe, Qt makes the rest.
 */
#include "support/hostile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

const char* hostileFileName(HostileFile kind) {
  switch (kind) {
    case HostileFile::deviceLink: return "link to /dev/zero";
    case HostileFile::fifo: return "FIFO";
    case HostileFile::hugeSparse: return "1 GB sparse file";
    case HostileFile::notJson: return "invalid JSON";
    case HostileFile::folder: return "folder";
  }
  return "";
}

bool plantHostileFile(HostileFile kind, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QByteArray name = QFile::encodeName(path);
  switch (kind) {
    case HostileFile::deviceLink:
      // symlink and mkfifo fail when the name is already taken, so the path must be free; the file
      // cases overwrite instead.
      return ::symlink("/dev/zero", name.constData()) == 0;
    case HostileFile::fifo:
      return ::mkfifo(name.constData(), 0600) == 0;
    case HostileFile::hugeSparse: {
      QFile file(path);
      // Growing the empty file writes no data: 1 << 30 gives 1,073,741,824 bytes that read as
      // zeros.
      return file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30);
    }
    case HostileFile::notJson: {
      QFile file(path);
      return file.open(QIODevice::WriteOnly) && file.write("{\"serverIp\": \"10.0.0.9\", trunc") > 0;
    }
    case HostileFile::folder:
      return QDir().mkpath(path);
  }
  return false;
}

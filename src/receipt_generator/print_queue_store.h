#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The print queue's jobs kept on disk: one small file per job in a folder of its own,
// written to a temporary name, synced and renamed (and the folder synced) before the job
// counts as queued, so a crash or a power loss keeps every job that was handed over. A
// job's file goes when the job leaves the queue (printed, or cancelled by a person).
class PrintQueueStore {
 public:
  struct Record {
    qint64 seq = 0;      // the order in which jobs were queued, over restarts
    QString id;          // the job id
    QString key;         // the printer's address, or "USB"
    QString printerName; // the installed printer's name for "USB" jobs
    int beep = 0;
    qint64 addedMs = 0;  // when it was queued, ms since 1970 UTC
    QByteArray bytes;    // what goes to the printer: the finished bytes, or the image or drawer kick
  };

  // Largest job file read back; a receipt of pictures stays well below it.
  static constexpr qint64 kJobFileLimit = 16LL * 1024 * 1024;

  explicit PrintQueueStore(QString folder);
  ~PrintQueueStore();
  PrintQueueStore(const PrintQueueStore&) = delete;
  PrintQueueStore& operator=(const PrintQueueStore&) = delete;

  const QString& folder() const { return _folder; }

  // Takes the folder for this process ("<folder>/.lock", held until the store goes): one
  // process only prints its jobs (a second window of the program, or a second copy of it,
  // would print each one again). False when another process holds it.
  bool claim();

  // Writes the record's file; true once it is on disk.
  bool save(const Record& record);
  // Removes the job's file; true when it is gone.
  bool remove(const QString& id);
  // Every job kept, in queued order. A file that is damaged, not a regular file or too
  // large is moved aside with a log line; stray temporary files are removed.
  QList<Record> load();
  // The sequence number for the next job (one past the highest kept).
  qint64 nextSeq() const { return _nextSeq; }

  static QByteArray encode(const Record& record);
  // False when the bytes are no whole job file.
  static bool decode(const QByteArray& bytes, Record& record);

 private:
  QString _fileOf(const Record& record) const;

  QString _folder;
  qint64 _nextSeq = 1;
  QHash<QString, QString> _files;  // job id → file name
  int _lockFd = -1;
};

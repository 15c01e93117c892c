#pragma once

#include <QString>

// A queued print job; its id is a version-4 UUID in the 36-character form.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  QString id;

 protected:
  explicit PrintJob(QString jobId) : id(std::move(jobId)) {}
};

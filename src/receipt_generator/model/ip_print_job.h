#pragma once

#include "print_util/buffer/receipt_buffer.h"
#include "receipt_generator/model/print_job.h"

// A receipt for a network printer and the number of beeps after its cut. `wire` holds
// the bytes that go to the printer (the receipt, its cut, the beeps and the initialise
// command); a job taken up again from disk has only them.
class IPPrintJob : public PrintJob {
 public:
  IPPrintJob(QString jobId, ReceiptBuffer receipt, int beepCount)
      : PrintJob(std::move(jobId)), buffer(std::move(receipt)), beep(beepCount), wire(buffer.bytesToSend(beep)) {}
  IPPrintJob(QString jobId, QByteArray bytes, int beepCount)
      : PrintJob(std::move(jobId)), beep(beepCount), wire(std::move(bytes)) {}

  ReceiptBuffer buffer;
  int beep = 0;
  QByteArray wire;
};

#pragma once

#include "print_util/buffer/receipt_buffer.h"
#include "receipt_generator/model/print_job.h"

// A receipt for a network printer and the number of beeps after its cut.
class IPPrintJob : public PrintJob {
 public:
  IPPrintJob(QString jobId, ReceiptBuffer receipt, int beepCount)
      : PrintJob(std::move(jobId)), buffer(std::move(receipt)), beep(beepCount) {}

  ReceiptBuffer buffer;
  int beep = 0;
};

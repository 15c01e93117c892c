#pragma once

#include <QString>

#include "utils/json.h"

// The outcome of closing the batch on one terminal.
struct BatchCloseResponse {
  QString terminalIP;
  bool isSuccessful = false;
  QString message;  // translated outcome and the terminal address; empty when no close was needed

  Json toJson() const;
};

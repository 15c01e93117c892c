#pragma once

#include <QString>
#include <optional>

// The weighing dialog's view of the serial scale, replaced whenever the port opens, a
// reading arrives or an error occurs.
struct ScaleStatus {
  std::optional<QString> weight;   // the last reading as text, unit included
  std::optional<QString> message;  // the scale's state next to a reading, or an error
  bool isPortOpen = false;
};

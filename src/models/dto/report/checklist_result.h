#pragma once

#include <QString>
#include <optional>

// The close-out checklist's answer: close out now, or open another page.
struct CheckListResult {
  bool proceed = false;
  std::optional<QString> route;  // the page to open instead; nullopt for "Closeout" and "Cancel"
};

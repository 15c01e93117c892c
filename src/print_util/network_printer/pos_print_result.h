/*
 * Carries an outcome as one integer code, compared by value and worded by msg().
 */
#pragma once

#include <QString>

// The outcome of a printer connection.
struct PosPrintResult {
  // 0 matches no code below, so an unset result never equals success().
  int value = 0;

  static constexpr int successCode = 1;
  static constexpr int timeoutCode = 2;
  static constexpr int printerNotSelectedCode = 3;
  static constexpr int ticketEmptyCode = 4;
  static constexpr int printInProgressCode = 5;
  static constexpr int scanInProgressCode = 6;

  static PosPrintResult success() { return {successCode}; }
  static PosPrintResult timeout() { return {timeoutCode}; }

  QString msg() const;
  bool operator==(const PosPrintResult&) const = default;
};

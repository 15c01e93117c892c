/*
 * Maps a result code to fixed, untranslated English text through a switch.
 */
#include "print_util/network_printer/pos_print_result.h"

QString PosPrintResult::msg() const {
  switch (value) {
    case successCode: return QStringLiteral("Success");
    case timeoutCode: return QStringLiteral("Error. Printer connection timeout");
    case printerNotSelectedCode: return QStringLiteral("Error. Printer not selected");
    case ticketEmptyCode: return QStringLiteral("Error. Ticket is empty");
    case printInProgressCode: return QStringLiteral("Error. Another print in progress");
    case scanInProgressCode: return QStringLiteral("Error. Printer scanning in progress");
    // A default-constructed result (value 0) ends here, as does any number outside 1 to 6.
    default: return QStringLiteral("Unknown error");
  }
}

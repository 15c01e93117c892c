#include "models/general/terminal/credit_card_terminal.h"

POS_RECORD_FIELDS(CreditCardTerminal,
  POS_FIELD(ip), POS_FIELD(type))

#include "models/terminal/credit_card_terminal.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CreditCardTerminal, POS_FIELD(ip), POS_FIELD(type))

#pragma once

#include <QString>

#include "providers/order_provider/kitchen_send.h"

// What a staff device says when a kitchen send did not end whole: the store's own words for a
// refusal, `fallback` when it gave none, and for a send the store took only in part, that the
// lines left will go with the next send (their tickets were not printed). Empty for a whole send.
QString kitchenSendRefusalText(const KitchenSend::Result& sent, const QString& fallback);

/*
 * Picks the message by testing for a whole send first, then a partial one, then a refusal.
 */
#include "ui/shared_widgets/kitchen_send_words.h"

#include "ui/runtime/translations.h"

QString kitchenSendRefusalText(const KitchenSend::Result& sent, const QString& fallback) {
  if (sent.whole()) return {};
  if (sent.taken()) return i18n(QStringLiteral("orderPartlySent"));
  return sent.reason.isEmpty() ? fallback : sent.reason;
}

#include "ui/runtime/failure_text.h"

#include <QDebug>

#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"

namespace FailureText {

QString ofKind(FailureWords::Kind kind) { return Translations::instance().text(FailureWords::keyOf(kind)); }

QString shown(const FailureWords& words) { return words.storeWords.isEmpty() ? ofKind(words.kind) : words.storeWords; }

QString of(const std::exception& error) {
  const FailureWords words = FailureWords::of(error);
  qCWarning(lcUiruntime).noquote() << "failure shown as" << words.key() << "-" << words.detail;
  // Asking for the words has this side effect even if the caller never displays them; shown() has
  // none.
  FailedAlert::withdrawStandIns();
  return shown(words);
}

QString ofTerminal(const std::exception& error) {
  const FailureWords words = FailureWords::ofTerminal(error);
  qCWarning(lcUiruntime).noquote() << "card terminal failure shown as" << words.key() << "-" << words.detail;
  FailedAlert::withdrawStandIns();
  return shown(words);
}

}  // namespace FailureText

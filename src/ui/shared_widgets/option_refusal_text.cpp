/*
 * Turns the option rules' refusals and unmet steps into translated messages by switching on the
 * reason. A full group and a count above the maximum share one message.
 */
#include "ui/shared_widgets/option_refusal_text.h"

#include <algorithm>

#include "ui/runtime/translations.h"

QString optionRefusalText(options::Refusal refusal, const QString& name, qint64 max, const QString& notOffered) {
  switch (refusal) {
    case options::Refusal::none:
      return {};
    case options::Refusal::groupFull:
      return i18n(QStringLiteral("optionLimitReached"), {{"name", name}, {"max", QString::number(max)}});
    case options::Refusal::sameOptionNotAllowed:
      return i18n(QStringLiteral("kiosk.option.once"), {{"name", name}});
    case options::Refusal::notOffered:
      return notOffered;
  }
  // Reached only by a value outside the listed cases; it gives an empty text, as none does.
  return {};
}

QString optionUnmetText(const options::Unmet& unmet, const QString& name, qint64 min, qint64 max) {
  switch (unmet.why) {
    case options::Unmet::Why::belowMin:
      // Shows at least 1, so a minimum of 0 still reads as a request for one choice.
      return i18n(QStringLiteral("optionAtLeast"), {{"name", name}, {"min", QString::number(std::max<qint64>(min, 1))}});
    case options::Unmet::Why::aboveMax:
      return i18n(QStringLiteral("optionLimitReached"), {{"name", name}, {"max", QString::number(max)}});
    case options::Unmet::Why::noVariant:
      return i18n(QStringLiteral("optionChooseSize"));
    case options::Unmet::Why::choiceUnmet:
      return i18n(QStringLiteral("optionChoiceUnmet"), {{"name", name}});
  }
  return {};
}

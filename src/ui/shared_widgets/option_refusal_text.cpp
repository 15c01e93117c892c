#include "ui/shared_widgets/option_refusal_text.h"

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
  return {};
}

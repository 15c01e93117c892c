#pragma once

#include <QString>

#include "services/store/option/option_rules.h"

// The words of a tap the option rules refused, the same on every front end: `name` is the
// group's or the section's, `max` its limit. `notOffered` is the front end's own words for a
// choice the item does not offer (a cashier and a guest are told different things there).
QString optionRefusalText(options::Refusal refusal, const QString& name, qint64 max, const QString& notOffered);

// The words of a step the rules' `validate()` found unmet, the same on every front end: `name`
// is the group's or the section's, `min` and `max` its limits.
QString optionUnmetText(const options::Unmet& unmet, const QString& name, qint64 min, qint64 max);

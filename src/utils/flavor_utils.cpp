/*
 * Decides which front end the program runs as and which cloud addresses it uses. For the mode and
 * device type a test override wins, then the front end chosen at start, then the build flavour.
 * The addresses look at the flavour alone, so choosing another front end does not move them
 * between test and production. Both choices sit in unlocked statics and should be set before other
 * threads read them.
 */
#include "utils/flavor_utils.h"

#include <QtGlobal>

namespace {
QString& _override() {
  static QString flavor;
  return flavor;
}

// The front end chosen at start, which wins over the flavour's (a flavour never gives "handpos").
QString& _startMode() {
  static QString mode;
  return mode;
}

// The mode a front-end name stands for ("" for none).
QString _frontEndMode(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == "pos" || n == "landscape") return QStringLiteral("pos");
  if (n == "handpos" || n == "handheld" || n == "hand-held") return QStringLiteral("handpos");
  if (n == "kiosk") return QStringLiteral("kiosk");
  if (n == "tablet_order" || n == "tablet") return QStringLiteral("tablet_order");
  return {};
}

QString _setting(const char* env, const char* uat, const char* prod) {
  // The environment is read on each call, and a variable set to empty text counts as unset.
  const QString value = qEnvironmentVariable(env);
  if (!value.isEmpty()) return value;
  return QString::fromLatin1(FlavorUtils::isUAT() ? uat : prod);
}
}  // namespace

QString FlavorUtils::flavor() { return _override().isEmpty() ? QString::fromLatin1(kBuildFlavor) : _override(); }

bool FlavorUtils::setStartFrontEnd(const QString& frontEnd) {
  const QString mode = _frontEndMode(frontEnd);
  // Tested before the assignment, so an unknown name leaves an earlier choice in place.
  if (mode.isEmpty()) return false;
  _startMode() = mode;
  return true;
}

QString FlavorUtils::takeFrontEndOption(QStringList& arguments) {
  QString chosen;
  // The index moves on only past arguments that are kept, because a removal shifts the next one
  // into place. With app, --front-end, kiosk, x the list ends as app, x. A later option replaces
  // an earlier one, and a final --front-end without a value stays in the list.
  for (qsizetype i = 0; i < arguments.size();) {
    const QString& a = arguments[i];
    if (a.startsWith(QLatin1String("--front-end="))) {
      chosen = a.mid(int(qstrlen("--front-end=")));
      arguments.removeAt(i);
    } else if (a == QLatin1String("--front-end") && i + 1 < arguments.size()) {
      chosen = arguments[i + 1];
      arguments.remove(i, 2);
    } else {
      ++i;
    }
  }
  // An option with an empty value also falls back to the environment. The name is not validated
  // here; setStartFrontEnd does that.
  if (chosen.isEmpty()) chosen = qEnvironmentVariable("POS_FRONT_END");
  return chosen;
}

void FlavorUtils::setFlavorForTesting(const QString& flavor) { _override() = flavor; }

QString FlavorUtils::getMode() {
  if (_override().isEmpty() && !_startMode().isEmpty()) return _startMode();
  const QString f = flavor();
  // These are substring tests, so order matters: a flavour containing both "kiosk" and "pos" is a
  // kiosk, while "pos_prod" reaches the last test.
  if (f.contains("tablet_order")) return "tablet_order";
  if (f.contains("kiosk")) return "kiosk";
  if (f.contains("pos")) return "pos";
  return {};
}

QString FlavorUtils::getDeviceType() {
  if (_override().isEmpty() && !_startMode().isEmpty()) {
    if (_startMode() == QLatin1String("tablet_order")) return "Tablet";
    // Both "pos" and "handpos" report "Pos".
    return _startMode() == QLatin1String("kiosk") ? "Kiosk" : "Pos";
  }
  const QString f = flavor();
  if (f.contains("tablet_order")) return "Tablet";
  if (f.contains("kiosk")) return "Kiosk";
  if (f.contains("pos")) return "Pos";
  return {};
}

bool FlavorUtils::isUAT() { return flavor().contains("uat"); }

QString FlavorUtils::getOstrelBaseUrl() {
  return _setting("POS_OSTREL_BASE_URL", "https://uat.ostrel.example.com", "https://api.ostrel.example.com");
}

QString FlavorUtils::getCorvaneBaseUrl() {
  return _setting("POS_CORVANE_BASE_URL", "https://qa.corvane.example.com", "https://api.corvane.example.com");
}

QString FlavorUtils::getLogoBaseUrl() {
  return _setting("POS_LOGO_BASE_URL", "https://uat-images.ostrel.example.com", "https://images.ostrel.example.com");
}

QString FlavorUtils::getBackOfficeBaseUrl() {
  return _setting("POS_BACK_OFFICE_BASE_URL", "https://uat-backoffice.ostrel.example.com",
                  "https://backoffice.ostrel.example.com");
}

QString FlavorUtils::getKnowledgeBaseUrl() {
  return _setting("POS_KNOWLEDGE_BASE_URL", "https://uat-help.ostrel.example.com", "https://help.ostrel.example.com");
}

QString FlavorUtils::getBackOfficeDashboardUrl() {
  return _setting("POS_BACK_OFFICE_DASHBOARD_URL", "https://uat-dashboard.ostrel.example.com",
                  "https://dashboard.ostrel.example.com");
}

QString FlavorUtils::getSupportPhone() { return qEnvironmentVariable("POS_SUPPORT_PHONE").trimmed(); }

QString FlavorUtils::getSupportGroupUrl() { return qEnvironmentVariable("POS_SUPPORT_GROUP_URL").trimmed(); }

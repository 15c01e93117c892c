#include "utils/flavor_utils.h"

#include <QtGlobal>

namespace {
QString& _override() {
  static QString flavor;
  return flavor;
}

QString _setting(const char* env, const char* uat, const char* prod) {
  const QString value = qEnvironmentVariable(env);
  if (!value.isEmpty()) return value;
  return QString::fromLatin1(FlavorUtils::isUAT() ? uat : prod);
}
}  // namespace

QString FlavorUtils::flavor() { return _override().isEmpty() ? QString::fromLatin1(kBuildFlavor) : _override(); }

void FlavorUtils::setFlavorForTesting(const QString& flavor) { _override() = flavor; }

QString FlavorUtils::getMode() {
  const QString f = flavor();
  if (f.contains("tablet_order")) return "tablet_order";
  if (f.contains("kiosk")) return "kiosk";
  if (f.contains("pos")) return "pos";
  return {};
}

QString FlavorUtils::getDeviceType() {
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

#pragma once

#include <QString>
#include <QStringList>

// What the build's flavour fixes: the front end, the device type and whether
// the test ("uat") or production cloud addresses are used. This build's flavour
// is "pos_prod". The cloud addresses are settings: each can be replaced through
// its environment variable (POS_OSTREL_BASE_URL, POS_CORVANE_BASE_URL,
// POS_LOGO_BASE_URL, POS_BACK_OFFICE_BASE_URL, POS_KNOWLEDGE_BASE_URL,
// POS_BACK_OFFICE_DASHBOARD_URL); the support contacts are settings of the installation alone
// (POS_SUPPORT_PHONE, POS_SUPPORT_GROUP_URL), empty when not set.
class FlavorUtils {
 public:
  static constexpr const char* kBuildFlavor = "pos_prod";

  static QString flavor();
  // "tablet_order", "kiosk", "pos" or "" by the flavour (which never gives "handpos"); the front
  // end chosen at start wins over it.
  static QString getMode();
  static QString getDeviceType();  // "Tablet", "Kiosk", "Pos" or ""
  static bool isUAT();
  static QString getOstrelBaseUrl();
  static QString getCorvaneBaseUrl();
  static QString getLogoBaseUrl();
  // The web back office whose pages the terminal shows in its own window.
  static QString getBackOfficeBaseUrl();
  // The knowledge base of the help pages.
  static QString getKnowledgeBaseUrl();
  // The back-office dashboard whose sign-in page the back-office page shows.
  static QString getBackOfficeDashboardUrl();
  // The support phone number and the invitation link of the support group.
  static QString getSupportPhone();
  static QString getSupportGroupUrl();

  // The front end chosen when the program was started ("pos", "handpos", "kiosk",
  // "tablet_order"; also "landscape", "handheld", "tablet"): the same binary then runs as that
  // front end, with the build's flavour kept for the cloud addresses. False, and nothing changed,
  // for any other text. Start-up only, before the first window.
  static bool setStartFrontEnd(const QString& frontEnd);
  // The front end a start option or the environment variable POS_FRONT_END asks for: takes
  // "--front-end=<name>" (or "--front-end <name>") out of `arguments`, which then hold the rest.
  // Empty when none is asked for.
  static QString takeFrontEndOption(QStringList& arguments);

  // Tests: another flavour text (empty restores the build's).
  static void setFlavorForTesting(const QString& flavor);
};

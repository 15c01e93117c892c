#pragma once

#include <QString>

#include <functional>

#include "ui/runtime/navigator.h"
#include "ui/runtime/page_base.h"

// A page of a front end that this version does not have yet: a note naming it and a Back button
// (to the page below, or to the front end's start when the page is alone on the stack). The front
// ends derive their own from it, with their object names and sizes.
class PendingPage : public PageBase {
  Q_OBJECT
 public:
  struct Options {
    QString objectName;           // the page; its note and button add "Note" and "Back"
    QString frontEnd;             // "kiosk", "tablet" … as the note names it
    QString page;                 // the route the page stands for
    std::function<RouteSettings()> start;  // where Back goes when nothing is below
    QString backText = QStringLiteral("Back");
    int noteFontSize = 36;
    int backFontSize = 28;
    int backWidth = 300;
    int backHeight = 80;
  };
  explicit PendingPage(Options options, QWidget* parent = nullptr);
  QString page() const { return _options.page; }

 protected:
  void build() override;

 private:
  Options _options;
};

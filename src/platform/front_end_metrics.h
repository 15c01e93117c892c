#pragma once

#include <QSizeF>
#include <QString>

// The front ends of the program; each lays its screens out on its own design canvas.
enum class FrontEnd { landscape, handheld, kiosk, tablet, customerDisplay, presentationDisplay };

// One front end's repeated lengths, in design units of its canvas (callers scale them with
// w()/h()/r()/sp()): the table beside the theme that the kit and the screens read instead of
// writing their own numbers. ThemeScope::metrics() gives the table of the front end on screen.
struct FrontEndMetrics {
  QSizeF designSize;
  // The window a desktop opens for the front end, before it is fitted to the screen: its
  // canvas, or for the landscape terminal (whose pages follow any window) its usual 1280 × 800.
  QSizeF windowSize;
  int pagePadding = 0;          // between the screen's edge and its content
  int cardPadding = 0;          // inside a card, a panel or a dialog card
  int gap = 0;                  // between neighbouring cards, fields and buttons
  int cardRadius = 0;           // corners of cards and panels
  int dialogRadius = 0;         // corners of a dialog card
  int buttonRadius = 0;         // corners of a filled button or key
  int fieldRadius = 0;          // corners of an entry field
  int pageTitleHeight = 0;      // the title bar of a page
  int pageTitleFontSize = 0;
  int dialogTitleHeight = 0;    // the title row (band) of a dialog card
  int dialogTitleFontSize = 0;
  int rowHeight = 0;            // a list row
  int buttonHeight = 0;         // a dialog's or form's action button
  int bodyFontSize = 0;         // the text of rows and forms
  int dividerWidth = 1;         // a rule between rows

  bool operator==(const FrontEndMetrics&) const = default;

  static const FrontEndMetrics& of(FrontEnd frontEnd);
  // The front end of a start-up mode ("pos", "handpos", "kiosk", "tablet_order" …); landscape
  // for anything else.
  static FrontEnd frontEndOfMode(const QString& mode);
};

// The tables (kept in the header: a table of numbers, read by the screens and their tests).

namespace front_end_metrics_detail {

// The landscape terminal on its 2048 × 1536 canvas: the lengths its dialogs and pages share.
inline FrontEndMetrics landscapeMetrics() {
  FrontEndMetrics m;
  m.designSize = {2048, 1536};
  m.windowSize = {1280, 800};
  m.pagePadding = 20;
  m.cardPadding = 16;
  m.gap = 10;
  m.cardRadius = 8;
  m.dialogRadius = 4;
  m.buttonRadius = 8;
  m.fieldRadius = 4;
  m.pageTitleHeight = 80;
  m.pageTitleFontSize = 30;
  m.dialogTitleHeight = 50;
  m.dialogTitleFontSize = 25;
  m.rowHeight = 60;
  m.buttonHeight = 60;
  m.bodyFontSize = 20;
  m.dividerWidth = 1;
  return m;
}

// The hand-held on its 720 × 1280 canvas: held in one hand, so rows and buttons are a thumb's
// height and the sides are narrow.
inline FrontEndMetrics handheldMetrics() {
  FrontEndMetrics m;
  m.designSize = {720, 1280};
  m.windowSize = m.designSize;
  m.pagePadding = 16;
  m.cardPadding = 16;
  m.gap = 12;
  m.cardRadius = 12;
  m.dialogRadius = 16;
  m.buttonRadius = 10;
  m.fieldRadius = 8;
  m.pageTitleHeight = 112;
  m.pageTitleFontSize = 36;
  m.dialogTitleHeight = 96;
  m.dialogTitleFontSize = 34;
  m.rowHeight = 112;
  m.buttonHeight = 104;
  m.bodyFontSize = 30;
  m.dividerWidth = 1;
  return m;
}

}  // namespace front_end_metrics_detail

inline const FrontEndMetrics& FrontEndMetrics::of(FrontEnd frontEnd) {
  using namespace front_end_metrics_detail;
  static const FrontEndMetrics landscape = landscapeMetrics();
  static const FrontEndMetrics handheld = handheldMetrics();
  // The kiosk (1080 × 1920) starts from the hand-held's proportions, the tablet from the
  // landscape terminal's; both on their own canvases.
  static const FrontEndMetrics kiosk = [] {
    FrontEndMetrics m = handheldMetrics();
    m.designSize = m.windowSize = {1080, 1920};
    return m;
  }();
  static const FrontEndMetrics tablet = [] {
    FrontEndMetrics m = landscapeMetrics();
    m.windowSize = m.designSize;
    return m;
  }();
  static const FrontEndMetrics customerDisplay = [] {
    FrontEndMetrics m = landscapeMetrics();
    m.designSize = m.windowSize = {1920, 1080};
    return m;
  }();
  static const FrontEndMetrics presentationDisplay = [] {
    FrontEndMetrics m = landscapeMetrics();
    m.designSize = m.windowSize = {1280, 720};
    return m;
  }();
  switch (frontEnd) {
    case FrontEnd::landscape: return landscape;
    case FrontEnd::handheld: return handheld;
    case FrontEnd::kiosk: return kiosk;
    case FrontEnd::tablet: return tablet;
    case FrontEnd::customerDisplay: return customerDisplay;
    case FrontEnd::presentationDisplay: return presentationDisplay;
  }
  return landscape;
}

inline FrontEnd FrontEndMetrics::frontEndOfMode(const QString& mode) {
  if (mode == QLatin1String("handpos")) return FrontEnd::handheld;
  if (mode == QLatin1String("kiosk")) return FrontEnd::kiosk;
  if (mode == QLatin1String("tablet_order")) return FrontEnd::tablet;
  return FrontEnd::landscape;
}

#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The colour roles that this program sets on the toolkit's scheme; the others
// keep the light defaults.
struct ColorScheme {
  quint32 primary = 0xFF6750A4;
  quint32 onPrimary = 0xFFFFFFFF;
  quint32 primaryContainer = 0xFFEADDFF;
  quint32 secondary = 0xFF625B71;
  quint32 tertiary = 0xFF7D5260;
  quint32 surface = 0xFFFFFBFE;
  quint32 surfaceContainer = 0xFFF3EDF7;
  quint32 background = 0xFFFFFBFE;
  quint32 error = 0xFFB3261E;
  bool operator==(const ColorScheme&) const = default;
};

// One front end's look: a font family and a set of colours (32-bit ARGB).
struct AppTheme {
  QString fontFamily = "Roboto";
  quint32 primaryColor = 0xFF6CBEBF;
  quint32 primaryColorLight = 0xFFE9F5F5;
  quint32 primaryColorDark = 0xFF137391;
  quint32 cursorColor = 0xFF8A8A8A;
  quint32 selectionColor = 0xFF4A4A4A;
  quint32 selectionHandleColor = 0xFF6CBEBF;
  quint32 dialogBackgroundColor = 0xFFFFFFFF;
  quint32 scaffoldBackgroundColor = 0xFFFFFFFF;
  // Text and neutral colours of the screens: every grey a screen draws is one of these.
  quint32 textColor = 0xFF222222;           // headings, values, entry text on white
  quint32 secondaryTextColor = 0xFF666666;  // notes and explanations under a heading
  quint32 mutedTextColor = 0xFF9E9E9E;      // quiet status lines, fills of unknown colours
  quint32 hintTextColor = 0xFFBDBDBD;       // hints of empty fields (grey 400)
  quint32 disabledFillColor = 0xFFEEEEEE;   // disabled faces (grey 200)
  quint32 pageBackgroundColor = 0xFFF5F6F8; // the landscape page behind its frame
  // Fills, lines and shades of the screens, each named for its use.
  quint32 cardFillColor = 0xFFFFFFFF;       // cards, panels, rows and lists on the page
  quint32 dividerColor = 0xFFE0E0E0;        // rules between rows and sections (grey 300)
  quint32 outlineColor = 0xFFBDBDBD;        // outlines of fields, cards and quiet buttons (grey 400)
  quint32 barrierColor = 0x8A000000;        // the shade behind a dialog or a sheet
  quint32 shadowColor = 0x28000000;         // the drop shadow of cards and raised faces
  quint32 dangerColor = 0xFFD32F2F;         // void, delete, remove and errors in the page (red 700)
  quint32 onDangerColor = 0xFFFFFFFF;       // text and glyphs on the danger fill
  quint32 tagFillColor = 0x80EEF3FD;        // small tags, chips and sum boxes on a card
  quint32 accentColor = 0xFFFF9800;         // marks of combos and their added prices (orange 500)
  quint32 pressedVeilColor = 0x1E000000;    // the shade over a painted face while it is held down
  quint32 strongTextColor = 0xFF000000;     // full black: names, entries and break rules on light fills, a black face
  quint32 alertColor = 0xFFE53935;          // marks that call for attention: a required star, a count badge, a remove mark (red 600)
  quint32 itemFaceColor = 0xFFE0E2E4;       // the face of a menu item drawn without its picture
  quint32 soldOutVeilColor = 0x80757575;    // the veil over a sold-out menu item
  quint32 orderLineTextColor = 0xDE000000;  // the text of an order's lines (black at 87 %)
  quint32 sentLineFillColor = 0xFFBDBDBD;   // an order line already sent to the kitchen (grey 400)
  quint32 delayedSendColor = 0xFFEC5151;    // the time a line is held back to before it is sent
  quint32 refusedLineColor = 0xFFF44336;    // the line the store server refused (red 500)
  quint32 strongRuleColor = 0xFF333333;     // the dark rules of a table of records (under its rows and its body)
  quint32 listRuleColor = 0xFFCCCCCC;       // the light rule under each line of a list of chosen cards
  quint32 bandFillColor = 0xFFDEDEDE;       // a grey band or quiet face: a table's header, a card being made
  quint32 failureColor = 0xFFE95852;        // the mark of a failure: the failed alert's glyph, an error glyph in a dialog
  quint32 popoverOutlineColor = 0x28000000; // the faint outline of a pop-over list or menu
  quint32 voidMarkColor = 0xFFEC5151;       // the void stamp over an order, the counts of refused and void orders
  quint32 combinedMarkColor = 0xFF757575;   // the combined stamp over an order (grey 600)
  quint32 warningColor = 0xFFFF9800;        // a warning glyph: a check to look at, a card record to mind (orange 500)
  quint32 passedColor = 0xFF4CAF50;         // the mark of a check that passed (green 500)
  quint32 badgeColor = 0xFFF44336;          // the count badge on a bar button (red 500)
  quint32 chosenRowColor = 0xFFA7D8D9;      // the chosen row of a table of records
  quint32 readOnlyFillColor = 0xFFDEDEDE;   // a field that shows a value and takes none
  quint32 quietRowFillColor = 0xFFFAFAFA;   // a settings row without a frame of its own (grey 50)
  quint32 busyVeilColor = 0xB4000000;       // the dark veil over the whole screen while it waits
  quint32 fadedDangerColor = 0x80E53935;    // the faded red of an outlined refusing action (reject an order)
  quint32 raisedShadowColor = 0x3C000000;   // the deeper shadow under a panel raised over the page
  quint32 totalFigureColor = 0xFFE57373;    // the money totals of a summary report (red 300)
  quint32 declineFaceColor = 0xFF616161;    // the dark grey face of a declining answer (grey 700)
  quint32 removedLineColor = 0xFFF44336;    // a line taken off an order, in the order's history (red 500)
  quint32 scrollHandleColor = 0x46000000;   // the thin scroll bar's handle of a list drawn over a picture
  quint32 faintRuleColor = 0x1E000000;      // a rule that lets what is behind show: the rows of a list over a picture
  quint32 keyShadowColor = 0x12000000;      // the soft shadow under a round key, laid once for each pixel of its depth
  quint32 quietGlyphColor = 0x8A000000;     // a glyph drawn quietly on a light key: a backspace (black at 54 %)
  quint32 busyIndicatorColor = 0xFF056584;  // the loading panel's turning rings (unless told otherwise) and its text
  quint32 loadingVeilColor = 0x80000000;    // the black mask of the loading panel and the empty overlay
  quint32 toastFillColor = 0xE6000000;      // the dark pill of a toast
  quint32 toastTextColor = 0xFFFFFFFF;      // the text of a toast
  quint32 lightBandColor = 0xFFEEEEEE;      // a light grey band or face: a tender button, a preview's header, the held amount's band
  quint32 totalsFillColor = 0xFFF5F5F5;     // the box of an order's total and balance over a tender's keypad
  quint32 tenderBoxOutlineColor = 0xFFD9D9D9;  // the outline of a tender view's box (a voucher's, a certificate's …)
  quint32 quietFillColor = 0xFFF2F4F5;      // a soft grey row or face: a line already sent in a read-only list, a choice not taken
  quint32 quietTextColor = 0xFF4A4A4A;      // the text on that soft grey
  quint32 choiceFaceColor = 0xFFBBBBBB;     // the grey face of a customer step's choice (the receipt choices)
  quint32 waitingFaceColor = 0xFFB8B8B8;    // a customer step's button before it can be used (Done before the guest signs)
  quint32 customerChoiceFillColor = 0xFFF2F2F2;  // a guest's choice and the signature panel on the customer's screen
  quint32 signatureClearColor = 0xFF808080;  // the clear mark on the customer's signature pad
  quint32 paidVeilColor = 0xAA000000;       // the veil under the paid banner on the customer's screen
  quint32 cardGlyphColor = 0xFF999999;      // a quiet glyph on a card (the signature pad's clear mark)
  quint32 disabledTextColor = 0x61000000;   // the text of a switched-off face or field, a day outside the month (black at 38 %)
  quint32 disabledVeilColor = 0x1F000000;   // the fill of a switched-off flat button (black at 12 %)
  quint32 buttonShadowColor = 0x2E000000;   // the shadow painted under the kit's raised button
  quint32 adjustmentMarkColor = 0xFFF44336; // an order preview's delayed-send marks and price adjustments (red 500)
  quint32 unavailableDayColor = 0x3C000000; // a day of a calendar that cannot be chosen (black at 24 %)
  // Order statuses on the order boards (cards, tiles, headers); KitStyle::orderStatusColor
  // is the one place that reads them.
  quint32 orderOpenColor = 0xFFCFDD29;
  quint32 orderPaidColor = 0xFF757575;
  quint32 orderVoidColor = 0xFF5599AE;
  quint32 orderCombinedColor = 0xFFBABABA;
  quint32 orderOtherColor = 0xFFFF0000;     // a status the overview's board has no colour for
  ColorScheme colorScheme;
  bool operator==(const AppTheme&) const = default;

  static QColor color(quint32 argb) { return QColor::fromRgba(argb); }
  QPalette palette() const;
  QFont font(double pointSize = 0) const;
  // Sets palette and font on the widget (and so on its children).
  template <class W>
  void applyTo(W* widget) const {
    widget->setPalette(palette());
    widget->setFont(font(widget->font().pointSizeF()));
  }
};

// Maps the font families the design names to the fonts installed from Debian
// (Roboto, Noto Sans CJK). Safe to call more than once.
void installFontSubstitutions();

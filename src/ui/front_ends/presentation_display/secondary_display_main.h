#pragma once

#include <QWidget>

// The entry of the presentation display on a second physical screen. It reads the translation
// tables and opens the preferences store; in a build whose front end is the landscape POS
// ("pos") it shows the presentation root (MySecondApp) full screen on the second screen of the
// presentation-display facility. Null, and nothing shown, for another front end or when only
// one screen is attached. The caller owns the window.
QWidget* secondaryDisplayMain();

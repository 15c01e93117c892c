#pragma once

class QWidget;

namespace kiosk {

// Empties a page before it is built again: the content of the build before is gone from the
// screen at once and deleted once the event that asked for the new build (a tap on a language,
// whose button is part of that content) is over.
void clearPage(QWidget* page);

}  // namespace kiosk

/*
 * Fills in the shared pending page's options for the kiosk: the given path becomes the page's
 * name, and the start callback makes the route to the kiosk's main page when called.
 */
#include "ui/front_ends/kiosk/pages/pending_page/kiosk_pending_page.h"

namespace kiosk {

KioskPendingPage::KioskPendingPage(QString path, QWidget* parent)
    : PendingPage({.objectName = QStringLiteral("KioskPendingPage"),
                   .frontEnd = QStringLiteral("kiosk"),
                   .page = std::move(path),
                   .start = [] { return RouteSettings::named(QStringLiteral("KioskMainRoute")); },
                   .noteFontSize = 40,
                   .backFontSize = 36,
                   .backWidth = 400,
                   .backHeight = 100},
                  parent) {}

}  // namespace kiosk

#include "ui/front_ends/tablet/pages/pending_page/tablet_pending_page.h"

#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/runtime/translations.h"

namespace tablet {

TabletPendingPage::TabletPendingPage(QString routeName, QWidget* parent)
    : PendingPage({.objectName = QStringLiteral("TabletPendingPage"),
                   .frontEnd = QStringLiteral("tablet"),
                   .page = std::move(routeName),
                   .start = [] { return TabletOrderRouter::main(); },
                   .backText = i18n(QStringLiteral("back"))},
                  parent) {}

}  // namespace tablet

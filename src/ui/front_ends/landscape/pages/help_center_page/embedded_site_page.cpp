/*
 * Keeps a loading ring on screen until a web view is ready, then puts the view in front of it. The
 * base class builds the ring and the home button; a subclass supplies `_controller` and afterwards
 * starts openSite(), which does the waiting and the switch. The home button is outside the stacked
 * layout, so it is positioned by hand and has to be raised again whenever something may cover it.
 */
#include "ui/front_ends/landscape/pages/help_center_page/embedded_site_page.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>

#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/log_categories.h"

namespace landscape {

// Keeps the base's own path and drops its query and fragment: a base path of "/docs//" with
// "/en/knowledge" gives "/docs/en/knowledge". As trailing slashes are removed, `path` must begin
// with one.
std::optional<QUrl> EmbeddedSitePage::siteUrl(const QString& base, const QString& path) {
  QUrl url(base.trimmed());
  if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http") || url.host().isEmpty())
    return std::nullopt;
  QString root = url.path();
  while (root.endsWith(u'/')) root.chop(1);
  url.setPath(root + path);
  url.setQuery(QString());
  url.setFragment(QString());
  return url;
}

EmbeddedSitePage::EmbeddedSitePage(QString key, bool homeFromBottom, QWidget* parent)
    : PageBase(parent), _key(std::move(key)), _homeFromBottom(homeFromBottom) {
  setObjectName(_key);
  setAttribute(Qt::WA_StyledBackground);
  _stack = new QStackedLayout(this);
  _stack->setContentsMargins(0, 0, 0, 0);
  auto* ring = new SpinnerRing(
      this, [] { return wi(80); }, [] { return AppTheme::color(ThemeScope::current().primaryColor); },
      [] { return wi(8); });
  ring->setObjectName(_key + "Loading");
  _stack->addWidget(ring);

  _home = new QPushButton(this);
  _home->setObjectName(_key + "Home");
  _home->setFocusPolicy(Qt::NoFocus);
  _home->setCursor(Qt::PointingHandCursor);
  connect(_home, &QPushButton::clicked, this, [this] { goHome(); });
  shows({});
}

// Sets size, colours and icon afresh, so it can run again after a change of theme or scale. It
// needs `_home` to exist. The radius of half the side makes the button round, and the placing
// comes last because it depends on the new size.
void EmbeddedSitePage::build() {
  const AppTheme theme = ThemeScope::current();
  KitStyle::frame(this, {.fill = KitStyle::Ink::scaffold});
  const int side = wi(80);
  _home->setFixedSize(side, side);
  KitStyle::applyFace(_home, {.background = AppTheme::color(theme.primaryColorDark),
                              .text = KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                              .border = QColor(),
                              .radius = side / 2});
  const int glyph = spi(50);
  _home->setIcon(QIcon(IconProvider::instance().glyph(kHomeGlyph, glyph, KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                                                      _home->devicePixelRatioF())));
  _home->setIconSize(QSize(glyph, glyph));
  _placeHome();
}

void EmbeddedSitePage::goHome() {
  // Comes before the navigation, so a subclass can act while the page is still in place.
  aboutToLeave();
  if (Navigator* nav = Navigator::of(this)) LandscapePosRouter::replaceAllWithMain(nav);
}

QCoro::Task<bool> EmbeddedSitePage::openSite(std::optional<QUrl> url) {
  // The page may be destroyed while the view is being readied; after the co_await this pointer is
  // tested before any member is touched.
  QPointer<EmbeddedSitePage> self(this);
  if (!url) {
    qCWarning(lcUi) << "web page: no address for" << _key;
    co_return false;
  }
  if (!_controller) {
    qCWarning(lcUi) << "web page: no embedded web view on this terminal";
    co_return false;
  }
  const bool ready = co_await _controller->initialize();
  if (!self || !ready) co_return false;
  _controller->loadUrl(*url);
  _loading = false;
  if (QWidget* view = _controller->widget()) {
    view->setObjectName(_key + "WebView");
    _stack->addWidget(view);
    _stack->setCurrentWidget(view);
  }
  // The view joined the page after the button and would otherwise lie over it.
  _home->raise();
  co_return true;
}

void EmbeddedSitePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _placeHome();
}

void EmbeddedSitePage::_placeHome() {
  const int right = wi(50);
  // The distance is measured to the button's lower edge: at scale 1, a page 1080 high gives 1080 -
  // 150 - 80 = 850.
  const int y = _homeFromBottom ? height() - hi(150) - _home->height() : hi(50);
  _home->move(width() - right - _home->width(), y);
  _home->raise();
}

// --- the knowledge base ---------------------------------------------------------------------

std::optional<QUrl> HelpCenterPage::knowledgeUrl() {
  return siteUrl(FlavorUtils::getKnowledgeBaseUrl(), QStringLiteral("/en/knowledge"));
}

HelpCenterPage::HelpCenterPage(QWidget* parent) : EmbeddedSitePage("HelpCenterPage", false, parent) {
  _controller = EmbeddedWebView::create();
  // Queued, so opening starts from the event loop once the constructor has returned. The call is
  // dropped if the page is destroyed first.
  QMetaObject::invokeMethod(this, [this] { spawn(openSite(knowledgeUrl()), this); }, Qt::QueuedConnection);
}

}  // namespace landscape

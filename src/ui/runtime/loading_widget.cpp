/*
 * Draws the one loading panel, input-blocking layer or toast over a front end's root, and gives
 * lower layers a sink that leads to it and to the status alerts. LoadingWidget calls go to the
 * host stored by the latest install; with no host they do nothing, except that a message is
 * logged. Each show first clears the slot, then records its state, sets the mask, builds and
 * raises what is needed, and emits changed last, so listeners read the finished state. hideAll
 * takes the same state back to nothing.
 */
#include "ui/runtime/loading_widget.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "platform/app_theme.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"

namespace {
// A QPointer, because the root owns the host: once the root deletes it this reads null and the
// LoadingWidget calls find no host.
QPointer<OverlayHost> _current;

QString _overlayCss(quint32 argb) {
  const QColor c = AppTheme::color(argb);
  // The alpha is written on Qt's 0 to 255 scale: a half-transparent colour gives 128, not 0.5.
  return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The runtime's overlay draws below the kit: its panel, text, shadow and toast read the theme
// here, now and after every theme change.
void _restyleLoadingPanel(QWidget* panel, QLabel* label, QGraphicsDropShadowEffect* shadow) {
  const AppTheme theme = ThemeScope::current();
  panel->setStyleSheet(
      QString("#loadingPanel { background: %1; border-radius: 5px; }").arg(_overlayCss(theme.cardFillColor)));
  if (label) label->setStyleSheet(QString("color: %1;").arg(_overlayCss(theme.busyIndicatorColor)));
  shadow->setColor(AppTheme::color(theme.raisedShadowColor));
}

// The toast's text and its box are sized in design units like every other text, so that it
// reads alike on a large tablet, the kiosk and the counter's screen.
void _restyleToast(QLabel* label) {
  const AppTheme theme = ThemeScope::current();
  QFont font = label->font();
  font.setPixelSize(spi(OverlayHost::kToastTextUnits));
  label->setFont(font);
  label->setStyleSheet(QString("QLabel#toast { color: %1; background: %2; border-radius: %3px; padding: %4px %5px; }")
                           .arg(_overlayCss(theme.toastTextColor), _overlayCss(theme.toastFillColor))
                           .arg(ri(20))
                           .arg(hi(10))
                           .arg(wi(24)));
}

// Two arcs turning in opposite directions.
class DualRing : public QWidget {
 public:
  DualRing(const QColor& color, QWidget* parent) : QWidget(parent), _color(color) {
    setObjectName("loadingIndicator");
    setFixedSize(50, 50);
    _spin.setStartValue(0);
    _spin.setEndValue(360);
    _spin.setDuration(1200);
    // Endless turning; 0 and 360 degrees are the same position, so the restart shows no jump.
    _spin.setLoopCount(-1);
    QObject::connect(&_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    _spin.start();
  }
  QColor color() const { return _color; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int angle = _spin.currentValue().toInt();
    QPen pen(_color, 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF outer = QRectF(rect()).adjusted(4, 4, -4, -4);
    // drawArc counts in sixteenths of a degree, counter-clockwise when positive. At angle 90 the
    // outer arcs start at -1440 and 1440, half a turn apart, and move clockwise as the angle
    // grows; the inner ones start at 1440 and 4320 and move the other way. Each arc spans 100
    // degrees.
    p.drawArc(outer, -angle * 16, 100 * 16);
    p.drawArc(outer, (180 - angle) * 16, 100 * 16);
    // The outer circle is 50 - 8 = 42 pixels wide, the inner one 42 - 18 = 24, which leaves a gap
    // between the two 4 pixel strokes.
    const QRectF inner = outer.adjusted(9, 9, -9, -9);
    p.drawArc(inner, angle * 16, 100 * 16);
    p.drawArc(inner, (180 + angle) * 16, 100 * 16);
  }

 private:
  QColor _color;
  QVariantAnimation _spin;
};

// The status alerts as the sink of lower layers.
class RuntimeAlertSink : public AlertSink {
 public:
  void showFailed(const QString& m) override { FailedAlert::showOnTopLevel(m); }
  void showSuccess(const QString& m) override { SuccessfulAlert::showOnTopLevel(m); }
  void showInfo(const QString& m) override { InfoAlert::showOnTopLevel(m); }
  void showLoading(const QString& m, MaskType mask) override { LoadingWidget::showLoading(m, mask); }
  void dismissLoading() override { LoadingWidget::dismiss(); }
  void showToast(const QString& m, int durationMs, ToastPosition position) override {
    LoadingWidget::showMessage(m, durationMs, position);
  }
  // The store's own words win over the translated text of the key. The flag passed along tells the
  // alert which of the two it got: true for the store's words, false for the translation.
  void showRequestFailed(const QString& textKey, const QString& storeWords, bool asToast) override {
    const QString shown = storeWords.isEmpty() ? Translations::instance().text(textKey) : storeWords;
    if (asToast) FailedAlert::toastStandIn(shown, !storeWords.isEmpty());
    else FailedAlert::showStandIn(shown, !storeWords.isEmpty());
  }
};
}  // namespace

// The sink is static because only its address is handed over. It is installed just when no sink is
// there yet, so one set earlier stays. A later install makes its new host the current one.
OverlayHost* OverlayHost::install(QWidget* root) {
  static RuntimeAlertSink sink;
  if (!AlertSink::installed()) AlertSink::install(&sink);
  auto* host = new OverlayHost(root);
  _current = host;
  return host;
}

OverlayHost* OverlayHost::current() { return _current; }

OverlayHost::OverlayHost(QWidget* root) : QWidget(root) {
  setObjectName("overlayHost");
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  // The host is no part of a layout, so it follows the root's size and new children through this
  // filter.
  root->installEventFilter(this);
  setGeometry(root->rect());
  hide();
  // The veil's colour is read while painting, so a repaint is enough after a theme change.
  ScreenWatch::onTheme(this, [this] { update(); });
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      // The panel is positioned from the host's size, so it is placed again after the geometry is
      // set.
      _place();
    } else if (event->type() == QEvent::ChildAdded && isVisible()) {
      // A child added later is stacked on top of its siblings and would cover a shown host. A
      // hidden host needs nothing here, since each show raises it.
      raise();
    }
  }
  // False lets the root handle the event as usual.
  return false;
}

// Empties the slot without hiding the host or emitting changed, and leaves the mask as it was:
// each caller sets the mask right after.
void OverlayHost::_clear() {
  // Without this the timer of a replaced toast could end a newer toast early.
  _toastTimer.cancel();
  if (_panel) delete _panel.data();
  _shown = Shown::nothing;
  _text.clear();
  _shadow = false;
  _durationMs = 0;
}

// With no mask the host lets the mouse through to the page below; with any other it takes the
// presses itself.
void OverlayHost::_setMask(MaskType mask) {
  _mask = mask;
  setAttribute(Qt::WA_TransparentForMouseEvents, mask == MaskType::none);
}

// Centres the panel: 200x100 in an 800x600 host lands at (300, 250). A toast at the top sits a
// tenth of the height down, but at least 24 pixels: 60 in a host 600 high, 24 in one 200 high. The
// empty overlay has no panel and nothing to place.
void OverlayHost::_place() {
  if (!_panel) return;
  _panel->adjustSize();
  const QSize s = _panel->size();
  int y = (height() - s.height()) / 2;
  if (_shown == Shown::toast && _position == Position::top) y = std::max(24, height() / 10);
  _panel->move((width() - s.width()) / 2, y);
}

void OverlayHost::showLoadingPanel(const QString& text, MaskType mask, const QColor& indicator) {
  _clear();
  _shown = Shown::loading;
  _text = text;
  _indicator = indicator;
  _shadow = true;
  _setMask(mask);

  auto* panel = new QWidget(this);
  panel->setObjectName("loadingPanel");
  panel->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->addWidget(new DualRing(indicator, panel), 0, Qt::AlignHCenter);
  // Stays null when there is no text; the restyling function checks for that.
  QLabel* label = nullptr;
  if (!text.isEmpty()) {
    label = new QLabel(text, panel);
    label->setObjectName("loadingText");
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  auto* shadow = new QGraphicsDropShadowEffect(panel);
  shadow->setBlurRadius(12);
  shadow->setOffset(0, 2);
  // The panel takes ownership of the effect, so the shadow, like the label, lives exactly as long
  // as the panel does.
  panel->setGraphicsEffect(shadow);
  _restyleLoadingPanel(panel, label, shadow);
  ScreenWatch::onTheme(panel, [panel, label, shadow] { _restyleLoadingPanel(panel, label, shadow); });
  _panel = panel;
  show();
  raise();
  panel->show();
  _place();
  update();
  emit changed();
}

void OverlayHost::showEmpty() {
  _clear();
  _shown = Shown::emptyOverlay;
  _indicator = Qt::transparent;
  // The clear mask takes input, while paintEvent fills only for the black one, so nothing is seen.
  _setMask(MaskType::clear);
  show();
  raise();
  update();
  emit changed();
}

void OverlayHost::showToast(const QString& text, int durationMs, Position position) {
  _clear();
  _shown = Shown::toast;
  _text = text;
  _position = position;
  _durationMs = durationMs;
  _setMask(MaskType::none);
  auto* label = new QLabel(text, this);
  label->setObjectName("toast");
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  // Long texts wrap at 80% of the host's width, but never below 200 pixels: 800 in a host 1000
  // wide, 200 in one 220 wide.
  label->setMaximumWidth(std::max(200, width() * 8 / 10));
  _restyleToast(label);
  ScreenWatch::onTheme(label, [label] { _restyleToast(label); });
  _panel = label;
  show();
  raise();
  label->show();
  _place();
  _toastTimer = Clock::instance().singleShot(durationMs, this, [this] {
    // Only a toast may be ended by this timer, never a loading panel that has taken the slot.
    if (_shown == Shown::toast) hideAll();
  });
  update();
  emit changed();
}

void OverlayHost::hideAll() {
  // A dismiss with nothing shown emits no changed signal.
  if (_shown == Shown::nothing) return;
  _clear();
  _setMask(MaskType::none);
  hide();
  emit changed();
}

void OverlayHost::paintEvent(QPaintEvent*) {
  if (_shown != Shown::nothing && _mask == MaskType::black) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::color(ThemeScope::current().loadingVeilColor));
  }
}

// An unaccepted press would travel on to the parent widget, so accepting it here is what makes the
// mask block.
void OverlayHost::mousePressEvent(QMouseEvent* event) { event->accept(); }

void LoadingWidget::showLoading(const QString& message, std::optional<MaskType> maskType,
                                std::optional<QColor> indicatorColor) {
  if (OverlayHost* host = OverlayHost::current())
    host->showLoadingPanel(message, maskType.value_or(MaskType::none),
                           indicatorColor.value_or(AppTheme::color(ThemeScope::current().busyIndicatorColor)));
}

void LoadingWidget::showReloadPOS() {
  if (OverlayHost* host = OverlayHost::current())
    host->showLoadingPanel(i18n("reloadingPOS"), MaskType::black,
                           AppTheme::color(ThemeScope::current().busyIndicatorColor));
}

void LoadingWidget::showEmptyOverlay() {
  if (OverlayHost* host = OverlayHost::current()) host->showEmpty();
}

void LoadingWidget::showMessage(const QString& message, int durationMs, Position position) {
  // Without a host the text goes to the log, so it is not lost.
  if (OverlayHost* host = OverlayHost::current()) host->showToast(message, durationMs, position);
  else qCInfo(lcUiruntime).noquote() << "toast:" << message;
}

void LoadingWidget::dismiss() {
  if (OverlayHost* host = OverlayHost::current()) host->hideAll();
}

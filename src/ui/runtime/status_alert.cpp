#include "ui/runtime/status_alert.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/runtime/focus_on_show.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "utils/log_categories.h"

// Lays the text out at the given width and counts the lines. With 12 lines and maxLines 10, the
// text before the tenth line is kept whole, the tenth is shortened until it fits with its
// ellipsis, and the rest is dropped. A limit or width of 0 or less returns the text as it is.
QString elideToLines(const QString& text, const QFont& font, int width, int maxLines) {
  if (maxLines <= 0 || width <= 0) return text;
  QString laidOut = text;
  // QTextLayout breaks lines at the line separator, not at '\n'. One character replaces one, so
  // the positions found in the layout also hold in the original text.
  laidOut.replace('\n', QChar::LineSeparator);
  QTextLayout layout(laidOut, font);
  QList<std::pair<int, int>> lines;  // start, length
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // The width has to be set before the length is read, since it decides how many characters the
    // line takes.
    line.setLineWidth(width);
    lines.append({line.textStart(), line.textLength()});
  }
  layout.endLayout();
  if (lines.size() <= maxLines) return text;
  // The last kept line ends with an ellipsis, shortened until it fits.
  const auto [start, length] = lines[maxLines - 1];
  // Trimming drops the space or line break at the end of the line, so the ellipsis follows the
  // last word directly.
  QString last = text.mid(start, length).trimmed();
  const QFontMetrics metrics(font);
  while (!last.isEmpty() && metrics.horizontalAdvance(last + QChar(0x2026)) > width) last.chop(1);
  QString head = text.left(start);
  return head + last + QChar(0x2026);
}

namespace {

// 27 % of a landscape screen; on a portrait screen (a hand-held) that is narrower than the OK
// button and a line of text, so the alert takes most of the width there. Never narrower than its
// button, never wider than the screen.
int _alertWidth(int screenWidth) {
  // A landscape screen 1920 wide gives 518, a portrait one 400 wide gives 340, as long as the
  // button needs no more.
  const bool portrait = ScreenUtil::screenHeight() > screenWidth;
  int width = screenWidth * (portrait ? 85 : 27) / 100;
  // The 48 is the card's left and right margin of 24 each. The screen limit is applied last, so it
  // wins over these minimums; a screen width of 0 leaves them in force.
  width = std::max({240, width, ResponsiveUtils::getStatusAlertButtonSize().width() + 48});
  return screenWidth > 0 ? std::min(width, screenWidth) : width;
}

}  // namespace

StatusAlertView::StatusAlertView(const StatusAlertStyle& style, const QString& message, int screenWidth,
                                 QWidget* parent)
    : QWidget(parent), _style(style), _message(message), _width(_alertWidth(screenWidth)) {
  setObjectName(style.objectName);
  setFocusPolicy(Qt::StrongFocus);
  const QSize buttonSize = ResponsiveUtils::getStatusAlertButtonSize();
  const int iconSize = ri(45);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(20);
  auto* row = new QHBoxLayout();
  row->setSpacing(16);
  auto* icon = new IconLabel(style.icon, iconSize, style.accent, this);
  icon->setObjectName("alertIcon");
  row->addWidget(icon, 0, style.iconAtTop ? Qt::AlignTop : Qt::AlignVCenter);

  _label = new QLabel(this);
  _label->setObjectName("alertMessage");
  _label->setWordWrap(true);
  QFont font = _label->font();
  font.setBold(true);
  font.setPixelSize(spi(25));
  _label->setFont(font);
  // What is left beside the margins (48), the icon and the row spacing (16): a 518 wide alert with
  // a 45 wide icon leaves 409. Change it together with the margins and spacing set above.
  const int textWidth = _width - 48 - iconSize - 16;
  // The cut is measured with the same font and width the label gets, otherwise the label could
  // wrap into more lines than were counted. message() still gives the whole text, shownText() the
  // cut one.
  _label->setText(style.maxLines > 0 ? elideToLines(message, font, textWidth, style.maxLines) : message);
  _label->setFixedWidth(textWidth);
  row->addWidget(_label, 1);
  column->addLayout(row);

  _ok = new QPushButton("OK", this);
  _ok->setObjectName("alertOkButton");
  _ok->setFixedSize(buttonSize);
  QFont buttonFont = _ok->font();
  buttonFont.setPixelSize(spi(20));
  _ok->setFont(buttonFont);
  _ok->setStyleSheet(QString("QPushButton { color: white; background: %1; border: none; border-radius: 8px; }")
                         .arg(style.accent.name()));
  column->addWidget(_ok, 0, Qt::AlignRight);
  // The click only asks the navigator around the alert to pop; a view placed outside a navigator
  // stays as it is.
  connect(_ok, &QPushButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->maybePop(QStringLiteral("ok"));
  });
}

QString StatusAlertView::shownText() const { return _label->text(); }

void StatusAlertView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // With a modifier held, or with OK disabled, the key takes the default path. Otherwise it goes
  // through click(), so keys and pointer close the alert in the same way.
  if (event->modifiers() == Qt::NoModifier &&
      (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) && _ok->isEnabled()) {
    event->accept();
    _ok->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void StatusAlertView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  takeKeysOnceShown(this);
}

QSize StatusAlertView::sizeHint() const {
  // The label wraps, so the height follows from the fixed width; a layout that reports no height
  // for a width falls back to its own size hint.
  const int height = layout() ? layout()->heightForWidth(_width) : -1;
  return QSize(_width, height > 0 ? height : layout()->sizeHint().height());
}

void StatusAlertView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(_style.panel);
  p.drawRoundedRect(rect(), 16, 16);
}

namespace {
// Opens the alert on the outermost navigator of the context and returns the view, which
// showStandIn() needs for its record. The card is sized from the window, or from the navigator
// while that has no window.
StatusAlertView* _push(const StatusAlertStyle& style, QWidget* context, const QString& message) {
  Navigator* nav = Navigator::rootOf(context);
  if (!nav) throw RouteError("no navigator to show the alert on");
  const int screenWidth = nav->window() ? nav->window()->width() : nav->width();
  auto* view = new StatusAlertView(style, message, screenWidth);
  DialogOptions options;
  options.barrierDismissible = false;
  options.name = style.objectName;
  nav->pushDialog(view, options);
  return view;
}

Navigator* _topLevel(const QString& message) {
  Navigator* nav = dialogNavigatorKey().currentNavigator();
  if (!nav) {
    // The message is logged before the throw, because without a navigator it cannot reach the
    // screen.
    qCWarning(lcUiruntime).noquote() << "alert without a navigator:" << message;
    throw RouteError("no navigator attached to the dialog navigator key");
  }
  return nav;
}

// Being a coroutine, it keeps a RouteError from _push() in the returned task, where it reaches a
// caller that awaits it. The style is taken by reference, so it must outlive the task, as the
// static styles do.
QCoro::Task<> _show(const StatusAlertStyle& style, QWidget* context, QString message) {
  _push(style, context, message);
  co_return;
}

QCoro::Task<> _showOnTopLevel(const StatusAlertStyle& style, QString message) {
  _push(style, _topLevel(message), message);
  co_return;
}

// The stand-in failures still shown: alerts (with whether they hold the store's words), and the
// toast panel of the last toast stand-in.
struct StandIn {
  // Becomes null when the view is destroyed, however the alert was closed.
  QPointer<StatusAlertView> view;
  bool storesWords = false;
};
// Each call first drops the entries whose view is gone, so the caller gets live views and a true
// count.
QList<StandIn>& _standIns() {
  static QList<StandIn> views;
  views.removeIf([](const StandIn& s) { return s.view.isNull(); });
  return views;
}
QPointer<QWidget>& _standInToast() {
  static QPointer<QWidget> panel;
  return panel;
}
bool& _standInToastHoldsStoreWords() {
  static bool holds = false;
  return holds;
}

// A failure of one's own is about to show: the stand-ins give way. Gives the store's words they
// held.
QStringList _withdrawStandIns() {
  QStringList storeWords;
  const QList<StandIn> views = std::exchange(_standIns(), {});
  for (const StandIn& standIn : views) {
    // Removing an earlier route may have destroyed this view in the meantime.
    if (!standIn.view) continue;
    if (standIn.storesWords && !storeWords.contains(standIn.view->message())) storeWords.append(standIn.view->message());
    Route* route = Navigator::routeOf(standIn.view);
    if (route && route->navigator()) route->navigator()->removeRoute(route, QStringLiteral("replaced"));
  }
  QPointer<QWidget>& toast = _standInToast();
  OverlayHost* host = OverlayHost::current();
  // The host may be showing something else by now. Only the very panel remembered by
  // toastStandIn() is dismissed, so a later toast or loading panel stays.
  if (toast && host && host->shown() == OverlayHost::Shown::toast && host->panel() == toast) {
    if (_standInToastHoldsStoreWords() && !storeWords.contains(host->text())) storeWords.append(host->text());
    LoadingWidget::dismiss();
  }
  toast = nullptr;
  return storeWords;
}

// The asker's message, followed by the store's words it does not already say.
QString _withStoreWords(QString message, const QStringList& storeWords) {
  for (const QString& words : storeWords) {
    // "Payment failed" with the words "Card declined" becomes two lines; a message that already
    // contains "Card declined" is left alone.
    if (!message.contains(words)) message += u'\n' + words;
  }
  return message;
}
}  // namespace

const StatusAlertStyle& FailedAlert::style() {
  // Only this style limits its text, to 10 lines; the 0 in the other two shows everything.
  static const StatusAlertStyle s{"FailedAlert", QColor(0xFE, 0xE4, 0xE6), QColor(0xE9, 0x58, 0x52),
                                  AppIcons::errorRounded, 10, false};
  return s;
}
// (The words are named before they go to the coroutine: a temporary passed straight into a
// coroutine's parameter is destroyed twice by the compiler we build with.)
QCoro::Task<> FailedAlert::show(QWidget* context, QString message) {
  const QString shown = _withStoreWords(message, _withdrawStandIns());
  return _show(style(), context, shown);
}
QCoro::Task<> FailedAlert::showOnTopLevel(QString message) {
  const QString shown = _withStoreWords(message, _withdrawStandIns());
  return _showOnTopLevel(style(), shown);
}

QCoro::Task<> FailedAlert::showStandIn(QString message, bool storesWords) {
  for (const StandIn& open : _standIns()) {
    if (open.view->message() == message) co_return;
  }
  StatusAlertView* view = _push(style(), _topLevel(message), message);
  _standIns().append({view, storesWords});
}

void FailedAlert::toastStandIn(QString message, bool storesWords) {
  LoadingWidget::showMessage(message, 3000, LoadingWidget::Position::center);
  OverlayHost* host = OverlayHost::current();
  // Read after showMessage(), when the panel exists. If the host shows no toast, null is kept and
  // there is nothing to take down later.
  _standInToast() = host && host->shown() == OverlayHost::Shown::toast ? host->panel() : nullptr;
  _standInToastHoldsStoreWords() = storesWords;
}

void FailedAlert::withdrawStandIns() { _withdrawStandIns(); }

int FailedAlert::standInsShown() { return int(_standIns().size()); }

const StatusAlertStyle& SuccessfulAlert::style() {
  static const StatusAlertStyle s{"SuccessfulAlert", QColor(0xE0, 0xF4, 0xDE), QColor(0x5F, 0xB1, 0x64),
                                  AppIcons::checkCircle, 0, false};
  return s;
}
QCoro::Task<> SuccessfulAlert::show(QWidget* context, QString message) { return _show(style(), context, message); }
QCoro::Task<> SuccessfulAlert::showOnTopLevel(QString message) { return _showOnTopLevel(style(), message); }

const StatusAlertStyle& InfoAlert::style() {
  static const StatusAlertStyle s{"InfoAlert", QColor(0xFF, 0xF9, 0xD8), QColor(0xFC, 0xD2, 0x3E),
                                  AppIcons::errorRounded, 0, true};
  return s;
}
QCoro::Task<> InfoAlert::show(QWidget* context, QString message) { return _show(style(), context, message); }
QCoro::Task<> InfoAlert::showOnTopLevel(QString message) { return _showOnTopLevel(style(), message); }

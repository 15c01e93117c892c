/*
 * Shows two dialogs: one displays the connection text delivered by a replaceable event source, the
 * other asks for confirmation before the program exits. The event source and the exit function are
 * process-wide statics behind accessor functions. The connection dialog subscribes in its
 * constructor, so a source has to be set before the dialog is built. It unsubscribes when its
 * route completes or when it is destroyed, whichever comes first.
 */
#include "ui/shared_widgets/magtek_connect_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdlib>

#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"

namespace {
MagtekEventSource& _source() {
  static MagtekEventSource source;
  return source;
}
ExitWarningView::ExitFunction& _exitFunction() {
  // std::exit does not unwind the stack, so destructors of local objects still in scope do not
  // run.
  static ExitWarningView::ExitFunction exit = [](int code) { std::exit(code); };
  return exit;
}
const QColor kAmber(0xFF, 0xC1, 0x07);
const QColor kPaleYellow(0xFF, 0xF8, 0xE1);
}  // namespace

// Returns true when the shown text has changed, which tells the caller to update its label. The
// data "connected" becomes "Connected"; the same event again returns false, and so does an event
// of another type. Empty data clears the text.
bool MagtekConnectionText::onEvent(const QString& eventType, const QString& data) {
  if (eventType != kConnectionEvent) return false;
  const QString shown = data.isEmpty() ? data : data.left(1).toUpper() + data.mid(1);
  if (shown == _text) return false;
  _text = shown;
  return true;
}

// Best replaced while no dialog is listening: _stopListening() calls the stop function of
// whichever source is set at that time.
void MagtekConnectState::setEventSource(MagtekEventSource source) { _source() = std::move(source); }

const MagtekEventSource& MagtekConnectState::eventSource() { return _source(); }

void MagtekConnectState::show(QWidget* context) {
  Navigator* navigator = Navigator::of(context);
  if (!navigator) return;
  // The constructor already subscribes, so an event may change the text before the dialog is
  // pushed.
  auto* dialog = new MagtekConnectState(navigator);
  Route* route = navigator->pushDialog(dialog, DialogOptions().named("MagtekConnectState"));
  // The subscription ends when the dialog closes, not when its widget is
  // deleted later: a dialog opened again at once has subscribed by then, and a
  // late stop would end the new subscription.
  QObject::connect(route, &Route::completed, dialog, [dialog] { dialog->_stopListening(); });
}

void MagtekConnectState::_stopListening() {
  // Makes a second call harmless, since both the route's completion and the destructor come here.
  // The flag is cleared before stop() runs, so a nested call returns at once.
  if (!_listening) return;
  _listening = false;
  if (_source().stop) _source().stop();
}

// Takes 27% of the screen width but at least 240: a width of 1280 gives 345, while 800 would give
// 216 and so becomes 240.
MagtekConnectState::MagtekConnectState(QWidget* parent)
    : DialogCard({.key = "MagtekConnectState", .titleLook = TitleLook::none, .radius = 12, .fill = kPaleYellow,
                  .width = std::max(240, int(ScreenUtil::screenWidth() * 0.27))},
                 parent) {
  const AppTheme theme = ThemeScope::current();
  QVBoxLayout* column = body();
  column->setContentsMargins(20, 20, 20, 16);
  column->setSpacing(16);
  auto* row = new QHBoxLayout();
  row->setSpacing(12);
  row->addWidget(new IconLabel(AppIcons::errorRounded, 32, kAmber, this));
  _label = new QLabel(_state.text(), this);
  _label->setObjectName("MagtekConnectStateText");
  _label->setFont(KitStyle::boldFont(theme, 18));
  KitStyle::inkText(_label, KitStyle::Ink::strongText);
  _label->setWordWrap(true);
  row->addWidget(_label, 1);
  column->addLayout(row);
  column->addWidget(new Button({.key = "MagtekConnectStateOk", .height = 40, .width = 90,
                                .onPressed = [this] { closeDialog(this); }, .backgroundColor = kAmber, .radius = 6,
                                .noBorder = true, .elevation = 0, .text = "OK", .fontSize = 16, .fontWeight = QFont::Bold},
                               this),
                    0, Qt::AlignRight);
  // Comes after the label is built, because a source may deliver an event while listen() is still
  // running. Without a listen function the dialog keeps its initial text and has nothing to stop.
  if (_source().listen) {
    _listening = true;
    // Turns null when the dialog is destroyed, so a source that still holds the callback does not
    // reach a deleted widget.
    QPointer<MagtekConnectState> self(this);
    _source().listen([self](const QString& type, const QString& data) {
      if (!self) return;
      if (self->_state.onEvent(type, data)) self->_label->setText(self->_state.text());
    });
  }
}

// Covers a dialog destroyed without its route having completed.
MagtekConnectState::~MagtekConnectState() { _stopListening(); }

void ExitWarningView::setExitFunction(ExitFunction exit) {
  // An empty function restores the std::exit default, so the exit button has something to call.
  _exitFunction() = exit ? std::move(exit) : ExitFunction([](int code) { std::exit(code); });
}

void ExitWarningView::show(QWidget* context) {
  if (Navigator* navigator = Navigator::of(context))
    navigator->pushDialog(new ExitWarningView(navigator), DialogOptions().named("ExitWarningView"));
}

ExitWarningView::ExitWarningView(QWidget* parent)
    : DialogCard({.key = "ExitWarningView", .titleLook = TitleLook::none, .radius = 12, .width = wi(800)}, parent) {
  // Read once: the body font and the cancel button's fill are taken from the theme in force when
  // the dialog opens.
  const AppTheme theme = ThemeScope::current();
  QVBoxLayout* column = body();
  column->setContentsMargins(wi(40), hi(40), wi(40), hi(40));
  column->setSpacing(hi(40));
  auto* text = new QLabel(i18n("kiosk.exitWarning.body"), this);
  text->setObjectName("ExitWarningBody");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::font(theme, spi(32), QFont::Medium));
  KitStyle::inkText(text, KitStyle::Ink::primary);
  column->addWidget(text);
  auto* row = new QHBoxLayout();
  // The three equal stretches share the spare width before, between and after the two buttons.
  row->addStretch();
  row->addWidget(new Button({.key = "ExitWarningCancel", .height = hi(100), .width = wi(300),
                             .onPressed = [this] { closeDialog(this); }, .backgroundColor = AppTheme::color(theme.mutedTextColor), .radius = 8,
                             .noBorder = true, .text = i18n("kiosk.exitWarning.cancel"), .fontSize = spi(30)},
                            this));
  row->addStretch();
  // The exit function is looked up at the press, so one set while the dialog is open takes effect.
  // Nothing here closes the dialog, which matters for a replacement function that returns.
  row->addWidget(new Button({.key = "ExitWarningExit", .height = hi(100), .width = wi(300),
                             .onPressed = [] { _exitFunction()(0); }, .radius = 8, .noBorder = true,
                             .text = i18n("kiosk.exitWarning.exit"), .fontSize = spi(30)},
                            this));
  row->addStretch();
  column->addLayout(row);
}

/*
 * Provides two dialogs around loading the store data: one counts down and then reloads, the other
 * repeats a failed operation until it succeeds. In the first, button presses and the expired
 * countdown go through one debounce tag to _onConfirm() or _onCancel(), and confirming closes the
 * dialog before the static reload() does the work. In the second, _retrying, _editing and _shown
 * hold the state, and _refresh() turns them into one of three stacked pages. Code that resumes
 * after a delay or a wait checks a QPointer before it touches the dialog.
 */
#include "ui/front_ends/landscape/widgets/popups/reload_pos_request_popup.h"
#include "ui/shared_widgets/spinner_ring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "services/theme_service/pos_theme_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// The shared look: the dialog card with a bold centred title, and the content text.
DialogCard::Options _card(const QString& key, const QString& title) {
  return {.key = key,
          .titleLook = DialogCard::TitleLook::plain,
          .title = title,
          .titleHeight = std::max(40, hi(110)),
          .titleFontSize = std::max(16, spi(36)),
          .titleWeight = QFont::Bold,
          .plainTitleInk = KitStyle::Ink::text,
          .radius = ri(20),
          .padding = QMargins(wi(50), 0, wi(50), hi(40)),
          .spacing = hi(30)};
}

QLabel* _content(DialogCard* card, const QString& content) {
  auto* text = new QLabel(content, card);
  text->setObjectName(card->objectName() + "Content");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::font(ThemeScope::current(), std::max(13, spi(26))));
  KitStyle::inkText(text, KitStyle::Ink::secondaryText);
  card->body()->addWidget(text);
  return text;
}

PrimaryColorButton* _button(QWidget* parent, const QString& key, const QString& text, bool outlined,
                            std::function<void()> onPressed) {
  return new PrimaryColorButton({.key = key,
                                 .text = text,
                                 .fontSize = std::max(13, spi(26)),
                                 .width = std::max(120, wi(320)),
                                 .height = std::max(40, hi(80)),
                                 .onPressed = std::move(onPressed),
                                 .outlined = outlined},
                                parent);
}

void _startUnlock() {
  // A std::exception thrown here is logged and dropped; otherwise reload() would end before it
  // replaces the pages.
  try {
    spawn(TakingOrder::read()->leaveOrder(true), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "reload: the order on screen could not be released:" << e.what();
  }
}

}  // namespace

// ---- reload request ----

ReloadPosRequestPopup::ReloadPosRequestPopup(QWidget* parent)
    : DialogCard(_card("ReloadPosRequestPopup", i18n("pos.reloadRequestPopup.title")), parent) {
  titleLabel()->setObjectName("ReloadPosRequestPopupTitle");
  _content(this, i18n("pos.reloadRequestPopup.content"));
  QVBoxLayout* column = body();
  auto* row = new QHBoxLayout;
  row->setSpacing(wi(30));
  // The debounced calls run later than the press, when the dialog may already be deleted, so they
  // hold a QPointer and not this.
  QPointer<ReloadPosRequestPopup> self(this);
  row->addWidget(_button(this, "ReloadPosRequestCancel", i18n("pos.reloadRequestPopup.cancel"), true, [self] {
    Debouncer::debounce(kDebounceTag, kDebounceMs, [self] {
      if (self) self->_onCancel();
    });
  }));
  _confirm = _button(this, "ReloadPosRequestConfirm", QString(), false, [self] {
    Debouncer::debounce(kDebounceTag, kDebounceMs, [self] {
      if (self) self->_onConfirm();
    });
  });
  row->addWidget(_confirm);
  column->addLayout(row);
  // Gives the confirm button its first text, so it must run after _confirm is set.
  _showCountdown();
  _timer = Clock::instance().repeating(1000, this, [this] { _tick(); });
}

ReloadPosRequestPopup::~ReloadPosRequestPopup() { _timer.cancel(); }

QString ReloadPosRequestPopup::confirmText() const { return _confirm->text(); }

QSize ReloadPosRequestPopup::sizeHint() const { return {std::max(420, wi(860)), DialogCard::sizeHint().height()}; }

void ReloadPosRequestPopup::_showCountdown() {
  _confirm->setText(i18n("pos.reloadRequestPopup.confirm") + "(" + QString::number(_countdown) + " s)");
}

void ReloadPosRequestPopup::_tick() {
  if (_countdown > 0) {
    --_countdown;
    _showCountdown();
    return;
  }
  QPointer<ReloadPosRequestPopup> self(this);
  // The label runs from 15 to 0 in fifteen ticks and the sixteenth confirms, so the reload comes
  // about 16 s after opening, plus the 200 ms debounce. Sharing the buttons' tag lets a cancel
  // pressed within those 200 ms replace the pending confirm.
  Debouncer::debounce(kDebounceTag, kDebounceMs, [self] {
    if (self) self->_onConfirm();
  });
}

void ReloadPosRequestPopup::_onConfirm() {
  if (_done) return;
  // Set by confirm and cancel alike: whichever runs first wins, and a later call from the
  // countdown does nothing.
  _done = true;
  _timer.cancel();
  // Looked up while the dialog is still in the widget tree; the QPointer then tells reload()
  // whether the navigator still exists after its waits.
  QPointer<Navigator> navigator(Navigator::of(this));
  closeDialog(this);
  spawn(reload(navigator), nullptr);
}

void ReloadPosRequestPopup::_onCancel() {
  if (_done) return;
  _done = true;
  _timer.cancel();
  spawn(DataService::read()->cancelReload(), nullptr);
  closeDialog(this);
}

QCoro::Task<> ReloadPosRequestPopup::reload(QPointer<Navigator> navigator) {
  LoadingWidget::showReloadPOS();
  // The two fetching steps are caught one by one: when the store data cannot be loaded, the theme
  // is still refreshed, and a failure of either does not keep the staff member signed in.
  try {
    co_await DataService::read()->getDataFromPos();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "reload: the store data was not reloaded:" << e.what();
  }
  try {
    co_await Providers::read<PosThemeService>(PosThemeService::kProviderName)->refreshTheme();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "reload: the theme was not refreshed:" << e.what();
  }
  co_await StaffService::read()->setStaff(std::nullopt);
  LoadingWidget::dismiss();
  // On the main route the pages stay as they are, and without a navigator there is nothing to
  // replace.
  if (!navigator || LandscapePosRouter::currentName(navigator) == "MainRoute") co_return;
  // The order on screen is released before its page goes, as going home does.
  _startUnlock();
  // The release was only started, not awaited, so the pages change without waiting for its end.
  LandscapePosRouter::replaceAllWithMain(navigator);
}

// ---- retry ----

RetryPopup::RetryPopup(Options options, QWidget* parent)
    : DialogCard(_card("RetryPopup", options.title), parent), _options(std::move(options)) {
  titleLabel()->setObjectName("RetryPopupTitle");
  // The base class took options.title before the move into _options; from here on the parameter is
  // moved from, so only _options is read.
  _content(this, _options.content);
  _shown = _options.value;
  QVBoxLayout* column = body();
  const AppTheme theme = ThemeScope::current();
  _area = new QStackedWidget(this);
  _area->setObjectName("RetryPopupArea");

  // Lays out the same centred address line for two pages, with a label when idle and a field when
  // editing. It captures by reference and so must not be kept beyond the constructor.
  auto addressRow = [&](QWidget* page, QWidget* valueWidget) {
    auto* row = new QHBoxLayout;
    row->setSpacing(wi(20));
    auto* label = new QLabel("IP Address", page);
    label->setObjectName("RetryPopupAddressLabel");
    label->setFont(KitStyle::boldFont(theme, std::max(13, spi(26))));
    KitStyle::inkText(label, KitStyle::Ink::text);
    row->addStretch();
    row->addWidget(label);
    row->addWidget(valueWidget);
    row->addStretch();
    return row;
  };

  // Idle: the address and the retry and edit buttons.
  auto* idle = new QWidget(_area);
  auto* idleColumn = new QVBoxLayout(idle);
  idleColumn->setSpacing(hi(30));
  _value = new QLabel(idle);
  _value->setObjectName("RetryPopupAddress");
  _value->setFont(KitStyle::font(theme, std::max(13, spi(26))));
  KitStyle::inkText(_value, KitStyle::Ink::text);
  idleColumn->addLayout(addressRow(idle, _value));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(30));
  QPointer<RetryPopup> self(this);
  buttons->addWidget(_button(idle, "RetryPopupRetry", _options.retryText, false, [self] {
    Debouncer::debounce(kDebounceTag, kDebounceMs, [self] {
      // _retrying is tested when the debounce ends, not at the press, so a retry already under way
      // is not started twice.
      if (self && !self->_retrying) spawn(self->_onRetry(), self.data());
    });
  }));
  buttons->addWidget(_button(idle, "RetryPopupEdit", _options.editText, true, [self] {
    if (!self) return;
    self->_editing = true;
    self->_refresh();
  }));
  idleColumn->addLayout(buttons);
  // Page 0. _refresh() picks pages by number, so idle, editing and retrying must be added in this
  // order.
  _area->addWidget(idle);

  // Editing: the field and the confirm button.
  auto* editing = new QWidget(_area);
  auto* editColumn = new QVBoxLayout(editing);
  editColumn->setSpacing(hi(30));
  _edit = new QLineEdit(_options.value.value_or(QString()), editing);
  _edit->setObjectName("RetryPopupAddressField");
  _edit->setFont(KitStyle::font(theme, std::max(13, spi(26))));
  _edit->setMinimumWidth(std::max(160, wi(360)));
  editColumn->addLayout(addressRow(editing, _edit));
  auto* confirmRow = new QHBoxLayout;
  confirmRow->addStretch();
  confirmRow->addWidget(_button(editing, "RetryPopupConfirm", i18n("pos.retryPopup.confirm"), false, [self] {
    if (!self) return;
    // The text goes on as typed: an empty field gives an empty string, not std::nullopt.
    const QString text = self->_edit->text();
    if (self->_options.onValueChanged) self->_options.onValueChanged(text);
    self->_shown = text;
    self->_editing = false;
    self->_refresh();
  }));
  confirmRow->addStretch();
  editColumn->addLayout(confirmRow);
  _area->addWidget(editing);

  // Retrying: a box of a button's size in the primary colour with the indicator.
  auto* retrying = new QWidget(_area);
  auto* retryRow = new QHBoxLayout(retrying);
  auto* box = new QFrame(retrying);
  box->setObjectName("RetryPopupRetrying");
  // These are the size formulas of _button(); they have to change together for the box to match a
  // button.
  box->setFixedSize(std::max(120, wi(320)), std::max(40, hi(80)));
  KitStyle::frame(box, {.fill = KitStyle::Ink::primary, .radius = ThemeScope::metrics().cardRadius});
  auto* boxRow = new QHBoxLayout(box);
  boxRow->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new SpinnerRing(box, [] { return 28; }, [] { return KitStyle::ink(KitStyle::Ink::onPrimary); }, [] { return 4; });
  spinner->setObjectName("RetryPopupProgress");
  spinner->setFixedSize(36, 36);
  boxRow->addWidget(spinner, 0, Qt::AlignCenter);
  retryRow->addStretch();
  retryRow->addWidget(box);
  retryRow->addStretch();
  _area->addWidget(retrying);

  column->addWidget(_area);
  _refresh();
}

QSize RetryPopup::sizeHint() const { return {std::max(420, wi(860)), DialogCard::sizeHint().height()}; }

void RetryPopup::_refresh() {
  _value->setText(_shown.value_or(QString()));
  // Retrying comes before editing. Edit is not debounced, so when it is pressed within the 200 ms
  // after Retry both flags end up set: page 2 shows during the attempt, and page 1 returns if it
  // fails.
  _area->setCurrentIndex(_retrying ? 2 : _editing ? 1 : 0);
  if (_editing) _edit->setFocus();
}

QCoro::Task<> RetryPopup::_onRetry() {
  QPointer<RetryPopup> self(this);
  _retrying = true;
  _refresh();
  bool ok = false;
  try {
    // A missing onRetry and a std::exception both leave ok false and count as a failed attempt.
    if (_options.onRetry) ok = co_await _options.onRetry();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "retry: the operation failed:" << e.what();
  }
  // The dialog may have been deleted during the wait, so no member is read before this test.
  if (!self) co_return;
  if (ok) {
    // _retrying stays true here, so the buttons do not come back while the dialog closes.
    closeDialog(this, true);
    co_return;
  }
  _retrying = false;
  _refresh();
}

}  // namespace landscape

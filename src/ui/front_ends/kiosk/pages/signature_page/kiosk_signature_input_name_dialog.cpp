#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_input_name_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_dialog_with_keyboard.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/front_ends/kiosk/widgets/kiosk_question.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"

namespace kiosk {
namespace {

DialogCard::Options cardOptions() {
  DialogCard::Options o;
  o.key = QStringLiteral("KioskSignatureInputNameDialog");
  o.titleLook = DialogCard::TitleLook::none;
  o.radius = ri(20);
  o.width = wi(900);
  o.padding = QMargins(wi(30), hi(40), wi(30), hi(30));
  o.spacing = hi(24);
  return o;
}

}  // namespace

QString KioskSignatureInputNameDialog::prompt() { return i18n(QStringLiteral("kiosk.signature.enterName")); }

KioskSignatureInputNameDialog::KioskSignatureInputNameDialog(QWidget* parent) : DialogCard(cardOptions(), parent) {
  const AppTheme theme = ThemeScope::current();
  auto* prompt = new QLabel(KioskSignatureInputNameDialog::prompt(), this);
  prompt->setObjectName("KioskSignatureInputNameDialogPrompt");
  prompt->setAlignment(Qt::AlignCenter);
  prompt->setWordWrap(true);
  prompt->setFixedWidth(wi(500));
  prompt->setFont(KitStyle::font(theme, spi(30), QFont::DemiBold));
  KitStyle::inkText(prompt, KitStyle::Ink::text);
  prompt->setMinimumHeight(prompt->heightForWidth(wi(500)));  // both lines, whatever the card's first layout
  body()->addWidget(prompt, 0, Qt::AlignHCenter);

  auto* box = new KioskPanel({.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .borderWidth = wi(2), .radius = ri(8)}, this);
  box->setObjectName("KioskSignatureInputNameDialogBox");
  box->setFixedWidth(wi(500));
  KitStyle::shadow(box, wi(8), QPoint(0, hi(2)));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(wi(20), hi(12), wi(20), hi(12));
  _field = new QLineEdit(box);
  _field->setObjectName("KioskSignatureInputNameDialogField");
  _field->setPlaceholderText(i18n(QStringLiteral("kiosk.textEmail.yourName")));
  _field->setFont(KitStyle::font(theme, spi(32)));
  // Typed on the kiosk's own keys only: the system keyboard never opens.
  _field->setReadOnly(true);
  _field->setFocusPolicy(Qt::NoFocus);
  _field->setAttribute(Qt::WA_InputMethodEnabled, false);
  _field->setFrame(false);
  KitStyle::inkText(_field, KitStyle::Ink::text);
  boxColumn->addWidget(_field);
  body()->addWidget(box, 0, Qt::AlignHCenter);

  _error = new QLabel(this);
  _error->setObjectName("KioskSignatureInputNameDialogError");
  _error->setFixedWidth(wi(500));
  _error->setFont(KitStyle::font(theme, spi(24)));
  KitStyle::inkText(_error, KitStyle::Ink::danger);
  body()->addWidget(_error, 0, Qt::AlignHCenter);
  connect(_field, &QLineEdit::textChanged, _error, [this] { _error->clear(); });

  Button::Options confirm = kioskButton(QStringLiteral("KioskSignatureInputNameDialogConfirm"), i18n(QStringLiteral("confirm")),
                                        KioskLook::primary, {.width = 284, .height = 80, .fontSize = 32, .radius = 12, .elevation = 2});
  confirm.onPressed = [] {};  // the guarded action runs it
  auto* button = new Button(confirm, this);
  body()->addWidget(button, 0, Qt::AlignHCenter);

  // The keys (DialogWithKeyboard) show from the start; a tap on the field brings them back.
  _keyboard = new KeyboardFlag(true, this);
  _field->installEventFilter(this);

  auto name = std::make_shared<QString>();
  GuardedAction::Options save;
  save.name = QStringLiteral("KioskSignatureInputNameDialogSave");
  save.mask = false;  // the button waits; the dialog stays as it is
  save.work = [this, name](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    const QString typed = _field->text().trimmed();
    if (typed.isEmpty()) {
      _error->setText(i18n(QStringLiteral("kiosk.enterYourName")));
      co_return ActionAnswer::dropped();
    }
    try {
      const Order::Ptr order = co_await OrderService::read()->setCustomerName(typed);
      if (!order) LogService::info(QStringLiteral("kiosk: the store gave no order for the guest's name"));
    } catch (const std::exception& e) {
      // The name is not logged: only that it was not stored.
      LogService::info(QStringLiteral("kiosk: the guest's name was not put on the order: ") + QString::fromUtf8(e.what()));
    }
    if (run.pageGone()) co_return ActionAnswer::dropped();
    *name = typed;
    co_return ActionAnswer::accepted();
  };
  _confirm = new GuardedAction(this, save);
  _confirm->attach(button);
  // Closed once the run has ended, so that the dialog never goes inside its own run.
  connect(_confirm, &GuardedAction::ended, this, [this, name](ActionEnd end) {
    if (end == ActionEnd::accepted) closeKioskDialog(this, *name);
  });
}

bool KioskSignatureInputNameDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _field && event->type() == QEvent::MouseButtonPress) _keyboard->set(true);
  return DialogCard::eventFilter(watched, event);
}

bool kioskNeedsGuestName() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->selfOrderSetting || !data->selfOrderSetting->displayCustomerName.value_or(false)) return false;
  const Order::Ptr order = OrderService::read()->state();
  return !order || order->customerName.value_or(QString()).trimmed().isEmpty();
}

QCoro::Task<std::optional<QString>> askKioskGuestName(QWidget* context, QPointer<QWidget>* shown) {
  auto* dialog = new KioskSignatureInputNameDialog;
  if (shown) *shown = dialog;
  auto* frame = new DialogWithKeyboard(dialog, dialog->keyboardFlag(), dialog->field());
  DialogOptions options = DialogOptions().named(QStringLiteral("KioskSignatureInputNameDialog")).dismissible(false);
  co_return co_await askDialog<QString>(context, frame, std::move(options));
}

}  // namespace kiosk

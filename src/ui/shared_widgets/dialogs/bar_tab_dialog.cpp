#include "ui/shared_widgets/dialogs/bar_tab_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_themed.h"
#include "utils/math_utils.h"
#include "utils/typed_name.h"

namespace {
// The green of the confirmation badge; no theme changes it.
const QColor kBarTabBadgeGreen(0x43, 0xA0, 0x47);

// The badge: the seal at 32 with the tick at 24 centred on it.
QWidget* _barTabBadge(QWidget* parent) {
  auto* badge = new QWidget(parent);
  badge->setObjectName("BarTabDialogBadge");
  badge->setFixedSize(32, 32);
  auto* seal = new IconLabel(BarTabDialog::kBadgeGlyph, 32, kBarTabBadgeGreen, badge);
  seal->setObjectName("BarTabDialogBadgeSeal");
  seal->setGeometry(0, 0, 32, 32);
  auto* tick = new IconLabel(BarTabDialog::kTickGlyph, 24, QColor(Qt::white), badge);
  tick->setObjectName("BarTabDialogBadgeTick");
  tick->setGeometry(4, 4, 24, 24);
  return badge;
}
}  // namespace

BarTabDialog::BarTabDialog(double authorized, QString name, QWidget* parent)
    : DialogCard(DialogParts::bandCard("BarTabDialog", i18n("barArea.barTab"), kWidth, {}, 0,
                                       QMargins(24, 16, 24, 24)),
                 parent) {
  setFixedHeight(kHeight);

  auto* confirmed = new QHBoxLayout;
  confirmed->setSpacing(10);
  confirmed->addStretch(1);
  confirmed->addWidget(_barTabBadge(this));
  confirmed->addWidget(DialogParts::label(this, "BarTabDialogAmount", MathUtils::currencyFormat(authorized), 20,
                                          QFont::Bold, KitStyle::Ink::text, Qt::AlignLeft | Qt::AlignVCenter));
  auto* approved = DialogParts::label(this, "BarTabDialogApproved", i18n("barArea.preauthSuccess"), 18, QFont::Normal,
                                      KitStyle::Ink::text, Qt::AlignLeft | Qt::AlignVCenter);
  approved->setWordWrap(false);
  confirmed->addWidget(approved);
  confirmed->addStretch(1);
  body()->addStretch(1);
  body()->addLayout(confirmed);
  body()->addStretch(1);

  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(4);
  auto* caption = DialogParts::label(this, "BarTabDialogNameLabel", i18n("barArea.customerName"), 18, QFont::Normal,
                                     KitStyle::Ink::text, Qt::AlignRight | Qt::AlignVCenter);
  caption->setWordWrap(false);
  nameRow->addWidget(caption);
  // The mark of a required field is red in every theme.
  auto* required = new QLabel(QStringLiteral("*"), this);
  required->setObjectName("BarTabDialogRequired");
  required->setFont(KitStyle::font(ThemeScope::current(), 18, QFont::Bold));
  ScreenWatch::onTheme(required, [required] { required->setFont(KitStyle::font(ThemeScope::current(), 18, QFont::Bold)); });
  KitStyle::inkText(required, QColor(Qt::red));
  nameRow->addWidget(required);
  nameRow->addWidget(DialogParts::label(this, "BarTabDialogColon", QStringLiteral(":"), 18, QFont::Normal,
                                        KitStyle::Ink::text, Qt::AlignCenter));
  _field = new QLineEdit(name, this);
  _field->setObjectName("BarTabDialogNameField");
  _field->setFixedWidth(200);
  _field->setFont(KitStyle::font(ThemeScope::current(), 18));
  ScreenWatch::onTheme(_field, [this] { _field->setFont(KitStyle::font(ThemeScope::current(), 18)); });
  KitStyle::textField(_field, {.text = KitStyle::Ink::text,
                               .border = KitStyle::Ink::primary,
                               .focusBorder = KitStyle::Ink::primaryDark,
                               .rules = QStringLiteral("padding: 6px;")});
  connect(_field, &QLineEdit::returnPressed, this, [this] { _submit(_field->text()); });
  nameRow->addWidget(_field);
  nameRow->addStretch(1);
  body()->addLayout(nameRow);
  body()->addStretch(1);

  auto* send = DialogParts::button(this, "BarTabDialogSendButton", i18n("send"), 20, QFont::Normal,
                                   DialogParts::filled(8), [this] { _submit(_field->text()); }, 60);
  send->setFixedWidth(200);
  auto* sendRow = new QHBoxLayout;
  sendRow->addStretch(1);
  sendRow->addWidget(send);
  sendRow->addStretch(1);
  body()->addLayout(sendRow);
}

void BarTabDialog::_submit(const QString& text) {
  // The tab needs a name: without one (blanks only are none) the dialog stays.
  const std::optional<QString> name = typedName(text);
  if (_closed || !name) return;
  _closed = true;
  closeDialog(this, *name);
}

void BarTabDialog::showEvent(QShowEvent* event) {
  DialogCard::showEvent(event);
  // The name takes the focus once the navigator has given it to the dialog.
  QMetaObject::invokeMethod(_field, [field = _field] {
    field->setFocus(Qt::OtherFocusReason);
    field->end(false);
  }, Qt::QueuedConnection);
}

QCoro::Task<std::optional<QString>> BarTabDialog::ask(QWidget* context, double authorized, QString name) {
  Navigator* navigator = context ? Navigator::of(context) : nullptr;
  if (!navigator) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) co_return std::nullopt;
  auto* dialog = new BarTabDialog(authorized, std::move(name));
  const QVariant answer =
      co_await navigator->showDialog(dialog, DialogOptions().dismissible(false).named("BarTabDialog"));
  if (answer.typeId() != QMetaType::QString || answer.toString().isEmpty()) co_return std::nullopt;
  co_return answer.toString();
}


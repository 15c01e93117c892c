#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/enter_name.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"

namespace landscape {

namespace {
// Capitalises the first letter of each sentence as it is typed.
QString _enterNameSentenceCase(const QString& text) {
  QString out = text;
  bool start = true;
  for (QChar& c : out) {
    if (start && c.isLetter()) {
      c = c.toUpper();
      start = false;
    } else if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?')) {
      start = true;
    } else if (!c.isSpace()) {
      start = false;
    }
  }
  return out;
}
}  // namespace

EnterName::EnterName(QString titleKey, std::optional<QString> initialText, QWidget* parent)
    : DialogCard(DialogParts::bandCard("EnterNameDialog", i18n(titleKey), kWidth, {}, 24, QMargins(32, 24, 32, 24)),
                 parent) {
  _field = new QLineEdit(initialText.value_or(QString()), this);
  _field->setObjectName("EnterNameTextInputField");
  _field->setAlignment(Qt::AlignCenter);
  _field->setMinimumHeight(56);
  KitStyle::frame(_field, {.fill = KitStyle::Ink::cardFill,
                           .border = KitStyle::Ink::primary,
                           .radius = 4,
                           .text = KitStyle::Ink::primaryDark,
                           .rules = QStringLiteral("padding: 6px;")});
  const auto restyle = [this] { _field->setFont(KitStyle::font(ThemeScope::current(), 20)); };
  restyle();
  ScreenWatch::onTheme(_field, restyle);
  connect(_field, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString cased = _enterNameSentenceCase(text);
    if (cased == text) return;
    const int cursor = _field->cursorPosition();
    _field->setText(cased);
    _field->setCursorPosition(cursor);
  });
  body()->addWidget(_field);
  auto* confirm = DialogParts::button(this, "EnterNameDialogConfirmButton", i18n("confirm"), 20, QFont::Normal,
                                      DialogParts::filled(8), [this] {
                                        if (_closed) return;
                                        _closed = true;
                                        closeDialog(this, _field->text());
                                      },
                                      60);
  confirm->setFixedWidth(150);
  body()->addWidget(confirm, 0, Qt::AlignHCenter);
}

void EnterName::showEvent(QShowEvent* event) {
  DialogCard::showEvent(event);
  QMetaObject::invokeMethod(_field, [field = _field] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

QCoro::Task<std::optional<QString>> EnterName::ask(QWidget* context, QString titleKey, std::optional<QString> initialText) {
  Navigator* navigator = context ? Navigator::rootOf(context) : nullptr;
  if (!navigator) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) co_return std::nullopt;
  auto* dialog = new EnterName(std::move(titleKey), std::move(initialText));
  const QVariant answer = co_await navigator->showDialog(dialog, DialogOptions().dismissible(true).named("EnterName"));
  if (answer.typeId() != QMetaType::QString) co_return std::nullopt;
  co_return answer.toString();
}

}  // namespace landscape

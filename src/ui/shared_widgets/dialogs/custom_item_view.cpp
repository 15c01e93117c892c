#include "ui/shared_widgets/dialogs/custom_item_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_themed.h"

namespace {
// The name and price fields: outlined in the primary colour, typed in the dark primary colour, the
// hint in the theme's hint grey.
void _customItemFieldStyle(QLineEdit* field) {
  const auto restyle = [field] {
    const AppTheme theme = ThemeScope::current();
    field->setFont(KitStyle::font(theme, 16));
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, KitStyle::ink(theme, KitStyle::Ink::hintText));
    field->setPalette(palette);
  };
  restyle();
  ScreenWatch::onTheme(field, restyle);
  KitStyle::textField(field, {.text = KitStyle::Ink::primaryDark,
                              .border = KitStyle::Ink::primary,
                              .focusBorder = KitStyle::Ink::primary,
                              .rules = QStringLiteral("padding: 6px 8px;")});
}
}  // namespace

CustomItemView::CustomItemView(Options o, QWidget* parent) : QWidget(parent), _o(std::move(o)) {
  setObjectName("CustomItemView");
  setAttribute(Qt::WA_NoSystemBackground);
  _outer = new QVBoxLayout(this);
  _outer->setContentsMargins(0, 0, 0, 0);
  _outer->setSpacing(0);
  _card = new DialogCard({.key = "CustomItemDialog",
                          .titleLook = DialogCard::TitleLook::band,
                          .title = i18n(_o.title),
                          .titleHeight = 40,
                          .titleFontSize = 20,
                          .radius = 4,
                          .width = _o.width > 0 ? _o.width : 400},
                         this);
  _outer->addWidget(_card);

  auto* caption = DialogParts::label(_card, "CustomItemLabel", i18n(_o.label), 20, QFont::Normal, KitStyle::Ink::text,
                                     Qt::AlignLeft | Qt::AlignVCenter);
  caption->setContentsMargins(10, 0, 0, 0);
  _card->body()->addWidget(caption);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(10);
  _name = new QLineEdit(_o.initialText, _card);
  _name->setObjectName("CustomItemNameField");
  _name->setPlaceholderText("Optional");
  // A text keyboard; the input method may start each sentence with a capital.
  _name->setInputMethodHints(Qt::ImhNone);
  _customItemFieldStyle(_name);
  row->addWidget(_name, 1);
  if (_o.amount && *_o.amount >= 0) {
    _mask.setValue(*_o.amount);
    _amount = new QLineEdit(_mask.text(), _card);
    _amount->setObjectName("CustomItemAmountField");
    _amount->setFixedWidth(100);
    _amount->setInputMethodHints(Qt::ImhDigitsOnly);
    _customItemFieldStyle(_amount);
    connect(_amount, &QLineEdit::textEdited, this, &CustomItemView::_amountEdited);
    row->addWidget(_amount);
  }
  _card->body()->addLayout(row);

  _card->body()->addWidget(new Button({.key = "CustomItemConfirmButton",
                                       .height = 50,
                                       .width = 150,
                                       .onPressed =
                                           [this] {
                                             if (_closed) return;
                                             _closed = true;
                                             closeDialog(this, result());
                                           },
                                       .radius = 8,
                                       .text = i18n("confirm"),
                                       .fontSize = 20,
                                       .backgroundInk = KitStyle::Ink::primary},
                                      _card),
                           0, Qt::AlignHCenter);
  _card->body()->addSpacing(10);

  // One listener for both fields; it goes with the dialog.
  _keyboardRoom = new DialogParts::KeyboardRoom(
      this, [this] { return _name->hasFocus() || (_amount && _amount->hasFocus()); },
      [this](int room) { _setLift(room); });
}

namespace {
// Outside the coroutine: records made inside a coroutine's body are not to be trusted with the
// compiler in use.
CustomItemView* _newCustomItemView(CustomItemView::Options options, QWidget* parent) {
  return new CustomItemView(std::move(options), parent);
}
std::optional<CustomItemView::Result> _customItemAnswer(const QVariant& answer) {
  if (!answer.isValid()) return std::nullopt;
  const QVariantMap map = answer.toMap();
  return CustomItemView::Result{map.value("name").toString(), map.value("amount").toDouble()};
}
}  // namespace

QCoro::Task<std::optional<CustomItemView::Result>> CustomItemView::show(QWidget* context, Options options,
                                                                         bool dismissible) {
  Navigator* navigator = Navigator::of(context);
  if (!navigator) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) co_return std::nullopt;
  CustomItemView* view = _newCustomItemView(std::move(options), navigator);
  const QVariant answer =
      co_await navigator->showDialog(view, DialogOptions().named("CustomItemView").dismissible(dismissible));
  co_return _customItemAnswer(answer);
}

int CustomItemView::lift() const { return _outer->contentsMargins().bottom(); }

QVariantMap CustomItemView::result() const {
  return {{"name", _name->text()}, {"amount", _mask.value()}};
}

void CustomItemView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The price takes the focus when there is one, the name otherwise; after the navigator has
  // given the focus to the dialog.
  QLineEdit* first = _amount ? _amount : _name;
  QMetaObject::invokeMethod(first, [first] {
    first->setFocus(Qt::OtherFocusReason);
    first->end(false);
  }, Qt::QueuedConnection);
}

void CustomItemView::_setLift(int margin) {
  _outer->setContentsMargins(0, 0, 0, margin);
  // The dialog frame centres the view by its size: room below moves the card up.
  updateGeometry();
}

void CustomItemView::_amountEdited(const QString& text) {
  // Digits come in from the right in cents; a refused edit keeps the amount as it was.
  _mask.setText(text);
  _amount->setText(_mask.text());
  _amount->end(false);
}


/*
 * Builds a price dialog from a title, a field, a pad of twelve keys and a confirm button. Each key
 * ends in press(), which edits the shown text, hands it to _mask and writes the mask's text back,
 * so the field and amount() come from the same mask. Confirm closes the dialog with amount(), and
 * show() turns that result into an optional for the awaiting caller.
 */
#include "ui/front_ends/handheld/widgets/number_input_view/number_input_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_themed.h"
#include "ui/shared_widgets/number_keyboard.h"

NumberInputView::NumberInputView(QString titleKey, NumberType, QWidget* parent)
    : DialogCard({.key = "NumberInputView", .titleLook = TitleLook::none, .radius = 8}, parent) {
  Q_UNUSED(titleKey)  // every caller asks for a new price
  const AppTheme theme = ThemeScope::current();
  const bool pos = LocalStorage::posMode() == "pos";

  QVBoxLayout* column = body();
  const int m = ri(40);
  column->setContentsMargins(m, m, m, m);
  column->setSpacing(hi(20));
  auto* title = new QLabel(i18n("enterNewPrice"), this);
  title->setObjectName("NumberInputViewTitle");
  title->setFont(KitStyle::boldFont(theme, spi(44)));
  KitStyle::inkText(title, KitStyle::Ink::primaryDark);
  column->addWidget(title);

  _field = new QLineEdit(this);
  _field->setObjectName("NumberInputViewField");
  _field->setFixedHeight(hi(110));
  _field->setFont(KitStyle::font(theme, spi(50)));
  KitStyle::readOnlyField(_field);
  // Shows the mask's starting text, so that the first key press edits the same text the mask
  // holds.
  _field->setText(_mask.text());
  column->addWidget(_field);

  auto* pad = new QWidget(this);
  pad->setObjectName("NumberInputViewPad");
  pad->setFixedHeight(hi(pos ? 850 : 650));
  auto* rows = new QVBoxLayout(pad);
  rows->setContentsMargins(0, 0, 0, 0);
  // One side length serves as both height and width, which keeps the keys square; the pad's height
  // above is chosen by the same mode.
  const int key = ri(pos ? 90 : 75);
  const QList<QStringList> keys{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"00", "0", "backspace"}};
  for (const QStringList& rowKeys : keys) {
    auto* row = new QHBoxLayout();
    // One stretch before the first key and one after each key give four equal gaps around three
    // keys.
    row->addStretch();
    for (const QString& k : rowKeys) {
      if (k == "backspace") {
        auto* icon = new QLabel;
        icon->setObjectName("NumberInputViewBackspaceGlyph");
        KitStyle::glyphLabel(icon, AppIcons::backspaceOutlined, key / 2, KitStyle::Ink::onPrimary);
        row->addWidget(new Button({.key = "NumberInputViewBackspace", .height = key, .width = key, .child = icon,
                                   .onPressed = [this] { press("backspace"); }, .radius = 50, .noBorder = true},
                                  pad));
      } else {
        row->addWidget(new PinpadNumber(VirtualNumberKey::string(k), [this](const QString& t) { press(t); },
                                        {.height = key, .width = key, .radius = 50, .fontSize = spi(pos ? 30 : 20)},
                                        pad));
      }
      row->addStretch();
    }
    rows->addLayout(row);
  }
  column->addWidget(pad);
  column->addSpacing(hi(40));
  // The button follows the screen width but never gets narrower than 100: a difference of 60 still
  // gives 100. The amount is read when the button is pressed, not when it is built.
  column->addWidget(new Button({.key = "NumberInputViewConfirm", .height = hi(120),
                                .width = std::max(100, int(ScreenUtil::screenWidth() - w(200))),
                                .onPressed = [this] { closeDialog(this, amount()); }, .radius = 8, .noBorder = true,
                                .text = i18n("confirm"), .fontSize = spi(40),
                                .backgroundInk = KitStyle::Ink::primaryDark},
                               this),
                    0, Qt::AlignHCenter);
}

QString NumberInputView::text() const { return _field->text(); }

void NumberInputView::press(const QString& key) {
  QString t = _field->text();
  if (key == "backspace") {
    // With nothing to remove, the mask is left untouched.
    if (t.isEmpty()) return;
    t.chop(1);
  } else {
    // A key's text is appended whole, so "00" adds two digits in one step and the mask judges them
    // together.
    t += key;
  }
  _mask.setText(t);  // a refused amount leaves the last one
  _field->setText(_mask.text());
}

QCoro::Task<std::optional<double>> NumberInputView::show(Navigator* navigator) {
  Navigator* root = Navigator::rootOf(navigator);
  const QVariant result = co_await root->showDialog(new NumberInputView("enterNewPrice", NumberType::price, root),
                                                    DialogOptions().named("NumberInputView"));
  // An invalid result means that no amount came back. An amount of 0 is a valid QVariant and is
  // returned as 0, so callers must test the optional and not the number.
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toDouble();
}

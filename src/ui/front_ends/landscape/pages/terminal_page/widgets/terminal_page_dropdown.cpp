/*
 * Shows one choice from a list in a settings row and opens a popup to change it. What the row
 * shows comes from one Options value: the constructor and update() store it, and _show() redraws
 * the text and arrow from it. A tap leads to _openList(), which builds a new popup, and a tap on
 * an item to _pick(), which closes the popup and hands the item to onChanged. A pick leaves the
 * stored value alone, so the box keeps its text until the owner calls update().
 */
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/payment_terminal/terminal_type_utils.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

// displayOf wins over the rules tied to a title. Those compare with the literal English title, so
// a row titled in other words gets the plain text form.
QString TerminalPageDropdown::getDisplayValue(const QString& title, const QVariant& item,
                                              const std::function<QString(const QVariant&)>& displayOf) {
  if (displayOf) return displayOf(item);
  if (title == QLatin1String("Terminal Type")) return TerminalTypeUtils::getPosDisplayTerminalType(item.toString());
  // The type is checked first because toLongLong() also gives 0 for text that is no number: the
  // number 0 reads "No Beep", 3 reads "3", and a text stays as it is.
  const bool number = item.typeId() == QMetaType::Int || item.typeId() == QMetaType::LongLong;
  if (title == QLatin1String("Beep Times") && number && item.toLongLong() == 0) return QStringLiteral("No Beep");
  return item.toString();
}

TerminalPageDropdown::TerminalPageDropdown(Options options, QWidget* parent)
    : TerminalPageSettingRow(options.key, options.title, parent), _o(std::move(options)) {
  _open = new QPushButton(box());
  _open->setObjectName(_o.key + "Open");
  _open->setFlat(true);
  _open->setFocusPolicy(Qt::NoFocus);
  _open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  KitStyle::flatButton(_open);
  auto* inner = new QHBoxLayout(_open);
  inner->setContentsMargins(0, 0, 0, 0);
  _text = new QLabel(_open);
  _text->setObjectName(_o.key + "Text");
  _text->setAlignment(Qt::AlignCenter);
  _text->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  _arrow = new QLabel(_open);
  _arrow->setObjectName(_o.key + "Arrow");
  _arrow->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  inner->addWidget(_text, 1);
  inner->addWidget(_arrow, 0, Qt::AlignVCenter);
  boxLayout()->addWidget(_open, 1);
  connect(_open, &QPushButton::clicked, this, [this] {
    if (!_o.disabled) _openList();
  });
  ScreenWatch::follow(this, {.language = false}, [this] { _show(); }, [this] { _show(); });
  _show();
}

void TerminalPageDropdown::update(Options options) {
  _o = std::move(options);
  setTitle(_o.title);
  _show();
}

std::optional<int> TerminalPageDropdown::selectedIndex() const {
  // An index from the callback counts only inside the list: with 3 items, -1 or 3 means no
  // selection, and the search by equality below is not tried instead. That search takes the first
  // of several equal items.
  if (_o.getSelectedItem) {
    const std::optional<int> i = _o.getSelectedItem(_o.items, _o.value);
    if (i && *i >= 0 && *i < _o.items.size()) return i;
    return std::nullopt;
  }
  if (!_o.value.isValid()) return std::nullopt;
  for (int i = 0; i < _o.items.size(); ++i)
    if (_o.items[i] == _o.value) return i;
  return std::nullopt;
}

QString TerminalPageDropdown::shownText() const {
  const std::optional<int> i = selectedIndex();
  return i ? getDisplayValue(_o.title, _o.items[*i], _o.displayOf) : _o.hint;
}

void TerminalPageDropdown::_show() {
  const AppTheme theme = ThemeScope::current();
  const bool selected = selectedIndex().has_value();
  _text->setText(shownText());
  _text->setFont(KitStyle::font(theme, spi(32)));
  KitStyle::inkText(_text, selected ? KitStyle::Ink::strongText : KitStyle::Ink::hintText);
  const int side = spi(50);
  // The expand icon: a triangle pointing down. A disabled row keeps its room, fully transparent.
  const qreal dpr = devicePixelRatioF();
  // The pixmap is made in device pixels but drawn in logical ones: at side 50 and ratio 2 it is
  // 100 pixels wide, and the triangle's corners lie at (12.5, 20), (37.5, 20) and (25, 33).
  QPixmap arrow(QSize(side, side) * dpr);
  arrow.setDevicePixelRatio(dpr);
  arrow.fill(Qt::transparent);
  if (!_o.disabled) {
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KitStyle::ink(theme, KitStyle::Ink::primary));
    p.drawPolygon(QPolygonF({QPointF(side * 0.25, side * 0.4), QPointF(side * 0.75, side * 0.4), QPointF(side * 0.5, side * 0.66)}));
  }
  _arrow->setPixmap(arrow);
  _arrow->setFixedSize(side, side);
}

void TerminalPageDropdown::_openList() {
  if (isOpen()) return;
  if (_popup) _popup->deleteLater();  // closed, not yet gone
  const AppTheme theme = ThemeScope::current();
  auto* popup = new QFrame(this, Qt::Popup);
  popup->setObjectName(_o.key + "List");
  // A tap outside closes a Qt::Popup window by itself; it is then deleted, and the QPointer in
  // _popup turns null.
  popup->setAttribute(Qt::WA_DeleteOnClose, true);
  KitStyle::frame(popup, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary});
  auto* scroll = new QScrollArea(popup);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* list = new QWidget;
  list->setObjectName(_o.key + "ListItems");
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const int itemHeight = hi(80);
  for (int i = 0; i < _o.items.size(); ++i) {
    auto* item = new QPushButton(getDisplayValue(_o.title, _o.items[i], _o.displayOf), list);
    item->setObjectName(_o.key + "Item" + QString::number(i));
    item->setFlat(true);
    item->setFocusPolicy(Qt::NoFocus);
    item->setFixedHeight(itemHeight);
    item->setFont(KitStyle::font(theme, spi(32)));
    KitStyle::frame(item, {.fill = KitStyle::Ink::cardFill,
                           .text = KitStyle::Ink::strongText,
                           .rules = QStringLiteral("text-align: center;"),
                           .pressedFill = KitStyle::Ink::primaryLight});
    connect(item, &QPushButton::clicked, this, [this, i] { _pick(i); });
    column->addWidget(item);
  }
  scroll->setWidget(list);
  auto* fill = new QVBoxLayout(popup);
  fill->setContentsMargins(1, 1, 1, 1);
  fill->addWidget(scroll);
  // The 2 covers the layout's margin of 1 above and below. With items 80 high on a screen of 1000,
  // 3 items give 242, while 10 would need 802, are cut to 400 and scroll; an empty list is raised
  // to 40 in the next step.
  const int height = std::min<int>(int(ScreenUtil::screenHeight() * 0.4), itemHeight * int(_o.items.size()) + 2);
  popup->resize(box()->width(), std::max(height, itemHeight / 2));
  // The popup is a window of its own, so it is placed in screen coordinates.
  popup->move(box()->mapToGlobal(QPoint(0, box()->height())));
  _popup = popup;
  popup->show();
}

void TerminalPageDropdown::_pick(int index) {
  if (_popup) {
    _popup->close();
    _popup = nullptr;
  }
  if (index < 0 || index >= _o.items.size()) return;
  // Copied, because onChanged may make the owner call update(), which replaces the list this item
  // lies in.
  const QVariant item = _o.items[index];
  if (_o.onChanged) _o.onChanged(item);
}

}  // namespace landscape

/*
 * Turns the current order into two scrolling lists: rows with quantity, edit, comment and delete
 * controls for the unsent lines, and rows without controls for the sent ones. Both list pages name
 * OrderService's provider as what they show, read the order from it in build() and replace their
 * rows wholesale, so a row holds no state beyond its line. A tap that changes a quantity or
 * deletes travels the other way: the row first puts its line into the shared SelectedOrderDetails,
 * then starts an OrderService task that is not told the line. That order of calls matters, because
 * the selection is how the line is named. Notes are the exception and go to the service with the
 * line's id.
 */
#include "ui/front_ends/tablet/pages/view_order_page/view_order_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "local_storage/item_name_util.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"
#include "ui/front_ends/tablet/pages/view_order_page/view_order_rules.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/item_picture/item_picture.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/item_image_utils.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

using namespace ViewOrderRules;

constexpr char32_t kMinusGlyph = 0xF2C2;
constexpr char32_t kPlusGlyph = 0xF2BC;

// Falls back to language 1 when the provider read throws a std::exception, so that a row can still
// be built with names.
qint64 _language() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// One label factory with three modes. One line with a width cuts the text with an ellipsis at that
// many pixels; one line without a width sets it whole; more than one line wraps and limits the
// height. The font has to be set before the rest, since both the cut and the height are measured
// from the label's own font.
QLabel* _text(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink,
              int lines = 1, int width = 0) {
  auto* label = new QLabel(parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  label->setWordWrap(lines > 1);
  if (lines == 1 && width > 0) {
    label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, width));
  } else {
    label->setText(text);
  }
  // A limit of 3 lines at a line spacing of 30 pixels gives 92 pixels, the last 2 being slack.
  // Text beyond that is clipped without an ellipsis.
  if (lines > 1) label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * lines + 2);
  KitStyle::inkText(label, ink);
  return label;
}

// The selection is shared by all rows, so it has to be set again right before each service call
// that depends on it.
std::shared_ptr<SelectedOrderDetails> _selection() {
  return Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
}

// The price column: the line's price and, under it, what its promotions take off.
QWidget* _priceColumn(QWidget* parent, const OrderDetail& line, const QString& price) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(4));
  auto* amount = _text(box, QStringLiteral("ViewOrderPageLinePrice"), price, 34, QFont::Bold, KitStyle::Ink::text);
  amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  column->addWidget(amount);
  // One row per string that promotionCutRows returns; a line without cuts shows just its price.
  for (const QString& cut : promotionCutRows(line)) {
    auto* row = _text(box, QStringLiteral("ViewOrderPageLinePromotionCut"), cut, 26, QFont::Normal, KitStyle::Ink::danger);
    row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(row);
  }
  column->addStretch(1);
  // The fixed width keeps the price columns of different rows under each other, whatever the
  // length of the amounts.
  box->setFixedWidth(wi(200));
  return box;
}

// Takes over the rows: each is reparented to the content widget, which the scroll area in turn
// owns, so deleting the area deletes the rows with it.
QScrollArea* _list(QWidget* owner, const QString& key, const QList<QWidget*>& rows) {
  auto* area = new QScrollArea(owner);
  area->setObjectName(key);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(wi(60), hi(20), wi(60), hi(20));
  column->setSpacing(0);
  for (QWidget* row : rows) {
    row->setParent(content);
    column->addWidget(row);
    column->addWidget(KitStyle::divider(Qt::Horizontal, content));
  }
  // The content is stretched to at least the height of the viewport; without this spacer a short
  // list would spread its rows over that height instead of staying at the top.
  column->addStretch(1);
  area->setWidget(content);
  KitStyle::filledScroll(area, KitStyle::Ink::cardFill);
  return area;
}

// Replaces what the list page shows by a new list of these rows.
void _fillWith(QWidget* page, const QString& key, const QList<QWidget*>& rows) {
  // A widget holds one layout at a time, so the old one has to go before a new one can be
  // installed. Deleting a layout leaves its widgets alive, which is why the loop below removes
  // them separately.
  delete page->layout();
  // The old list is deleted at once, not on a later turn of the event loop, so anything that may
  // run after a rebuild must hold a row through a QPointer. Rows passed in are spared should they
  // already be children of the page; build() creates them without a parent. The new scroll area
  // starts at the top, so the scroll position is not carried over.
  for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!rows.contains(child)) delete child;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_list(page, key, rows));
}

}  // namespace

// --- ViewOrderPageItemInfo ---

ViewOrderPageItemInfo::ViewOrderPageItemInfo(OrderDetail::Ptr line, QWidget* parent) : QWidget(parent) {
  // Shared by the cart rows and the sent rows: the picture on the left, and on the right the name,
  // promotions, modifiers, combo texts and note.
  setObjectName("ViewOrderPageItemInfo");
  const qint64 language = _language();
  const QString name = nameText(*line, language);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, hi(20), 0, hi(20));
  row->setSpacing(wi(30));
  _picture = new QLabel(this);
  _picture->setObjectName("ViewOrderPageItemInfoPicture");
  _picture->setFixedSize(wi(130), wi(130));
  _picture->setAlignment(Qt::AlignCenter);
  _picture->setWordWrap(true);
  _picture->setFont(KitStyle::font(ThemeScope::current(), spi(11), QFont::Bold));
  KitStyle::inkText(_picture, KitStyle::Ink::text);
  // The name stands in for the picture until one arrives, and stays if none does; setPixmap later
  // replaces the text.
  _picture->setText(name);
  row->addWidget(_picture, 0, Qt::AlignTop);
  const QString url = ItemImageUtils::getMenuItemImageUrl(line->menuItemID);
  loadItemPicture(this, url, [this](const QImage& picture) {
    if (!_picture) return;
    // Scales to device pixels to stay sharp on dense screens. With a 130 pixel label at ratio 2
    // the target is 260 by 260, so a 400 by 200 picture becomes 260 by 130; setting the ratio on
    // the pixmap then shows it 130 wide again.
    const QSize side = _picture->size() * _picture->devicePixelRatioF();
    QPixmap fitted = QPixmap::fromImage(picture.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    fitted.setDevicePixelRatio(_picture->devicePixelRatioF());
    _picture->setPixmap(fitted);
  });

  auto* column = new QVBoxLayout;
  column->setSpacing(hi(6));
  const int width = wi(700);
  column->addWidget(_text(this, QStringLiteral("ViewOrderPageItemInfoName"), name, 34, QFont::Bold, KitStyle::Ink::text, 2));
  // Each promotion gets one line, cut with an ellipsis at the given width, while modifiers and
  // combos may wrap to three lines.
  for (const OrderPromotionDetail& promotion : line->promotionList)
    column->addWidget(_text(this, QStringLiteral("ViewOrderPageItemInfoPromo"), QStringLiteral("Promo: ") + promotion.name, 26,
                            QFont::Normal, KitStyle::Ink::danger, 1, width));
  if (!line->modifierList.isEmpty())
    column->addWidget(_text(this, QStringLiteral("ViewOrderPageItemInfoModifiers"), modifierText(*line, language), 26,
                            QFont::Normal, KitStyle::Ink::secondaryText, 3));
  for (const QString& combo : comboTexts(*line, language))
    column->addWidget(_text(this, QStringLiteral("ViewOrderPageItemInfoCombo"), combo, 26, QFont::Normal,
                            KitStyle::Ink::secondaryText, 3));
  column->addSpacing(hi(30));
  // This label is added even when the line has no note; it is then empty, unlike the modifiers,
  // which are left out when there are none.
  column->addWidget(_text(this, QStringLiteral("ViewOrderPageItemInfoNote"), line->note.value_or(QString()), 26, QFont::Normal,
                          KitStyle::Ink::danger, 3));
  column->addStretch(1);
  row->addLayout(column, 1);
}

// --- ViewOrderPageCartItem ---

ViewOrderPageCartItem::ViewOrderPageCartItem(OrderDetail::Ptr line, QWidget* parent) : QWidget(parent), _line(std::move(line)) {
  // The line's id is part of the object name, so each row can be found by its line; a line without
  // an id leaves the name ending in the underscore.
  setObjectName(QStringLiteral("ViewOrderPageCartItem_") + _line->id.value_or(QString()));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(20));
  row->addWidget(new ViewOrderPageItemInfo(_line, this), 1);

  // Callers give either a glyph or an svg path: the comment button passes glyph 0 with a path, the
  // others a glyph with an empty path.
  auto icon = [this](const QString& key, char32_t glyph, const QString& svg, KitStyle::Ink ink, std::function<void()> onPressed) {
    IconButton::Options o;
    o.key = key;
    o.glyph = glyph;
    o.svgPath = svg;
    o.size = wi(70);
    o.ink = ink;
    o.onPressed = std::move(onPressed);
    return new IconButton(o, this);
  };
  // The edit action is debounced and may run after a rebuild has deleted this row, so it holds the
  // row weakly and checks it again when it finally runs.
  QPointer<ViewOrderPageCartItem> self(this);
  // At a quantity of 3 this sets 2; at 1 it opens the delete question instead, so a line is not
  // removed without a confirmation.
  row->addWidget(icon(QStringLiteral("ViewOrderPageCartItemMinus"), kMinusGlyph, {}, KitStyle::Ink::primary, [this] {
    if (_line->quantity > 1) onReduce();
    else spawn(onDelete(), this);
  }));
  // Shows the quantity from when the row was built. The plus and minus handlers do not touch this
  // label; a new number appears when the list is built again.
  auto* quantity = _text(this, QStringLiteral("ViewOrderPageCartItemQuantity"), QString::number(_line->quantity), 36,
                         QFont::Bold, KitStyle::Ink::text);
  quantity->setAlignment(Qt::AlignCenter);
  quantity->setMinimumWidth(wi(60));
  row->addWidget(quantity);
  row->addWidget(icon(QStringLiteral("ViewOrderPageCartItemPlus"), kPlusGlyph, {}, KitStyle::Ink::primary, [this] { onAdd(); }));
  const bool editable = isEditable();
  QColor face = KitStyle::ink(KitStyle::Ink::primary);
  if (!editable) face.setAlpha(128);  // half transparent: the wizard has nothing to change, the tap still counts
  auto* edit = new Button({.key = QStringLiteral("ViewOrderPageCartItemEdit"),
                           .height = hi(70),
                           .width = wi(150),
                           .onPressed = [self] {
                             Debouncer::debounce(kEditTag, kEditDebounceMs, self, [self] {
                               if (self) self->onEdit();
                             });
                           },
                           .backgroundColor = face,
                           .radius = ri(10),
                           .elevation = 0,
                           .text = say("kiosk.viewOrder.edit", "Edit"),
                           .fontSize = spi(28),
                           .textInk = KitStyle::Ink::onPrimary},
                          this);
  // Publishes the state as a dynamic property, because the button itself stays enabled and differs
  // just in its face colour.
  edit->setProperty("editable", editable);
  row->addWidget(edit);
  row->addWidget(_priceColumn(this, *_line, MathUtils::currencyFormat(_line->subtotalAmount)));
  row->addWidget(icon(QStringLiteral("ViewOrderPageCartItemComment"), 0, QStringLiteral("assets/icons/view_order_page/pen.svg"),
                      KitStyle::Ink::selection, [this] { spawn(commentClick(), this); }));
  row->addWidget(icon(QStringLiteral("ViewOrderPageCartItemDelete"), AppIcons::cancelRounded, {}, KitStyle::Ink::mutedText,
                      [this] { spawn(onDelete(), this); }));
}

bool ViewOrderPageCartItem::isEditable() const {
  const std::shared_ptr<MenuMenuItem> entry = menuBookEntry(*_line);
  // The qualified name is needed: inside this class a plain isEditable would find the member
  // function, not the rule. The entry may be null and is handed on as such.
  return ViewOrderRules::isEditable(entry.get());
}

// Replaces the whole selection with this single line, dropping whatever was selected before.
void ViewOrderPageCartItem::_select() { _selection()->setState({_line}); }

void ViewOrderPageCartItem::onAdd() {
  _select();
  // The argument is the new total, not a difference: a line of 2 is set to 3. The task is tied to
  // the service rather than to this row, because the row can be deleted by a rebuild while the
  // task is still running.
  spawn(OrderService::read()->setQuantity(_line->quantity + 1), OrderService::read().get());
}

void ViewOrderPageCartItem::onReduce() {
  // Repeats the minus button's check for other callers. At a quantity of 1 nothing happens, not
  // even a change of the selection.
  if (_line->quantity <= 1) return;  // a line never goes below one here
  _select();
  spawn(OrderService::read()->setQuantity(_line->quantity - 1), OrderService::read().get());
}

// Asks first and deletes on a yes. Cancel answers false and Delete answers true through
// closeDialog; the deletion itself happens here after the wait, not in the button's handler.
QCoro::Task<> ViewOrderPageCartItem::onDelete() {
  // Kept in the coroutine's own frame, because this row may be gone when the answer comes. The
  // code after the wait must therefore use this copy and not the members.
  const OrderDetail::Ptr line = _line;
  auto* card = new DialogCard({.key = "ViewOrderPageDeleteDialog",
                               .titleLook = DialogCard::TitleLook::none,
                               .radius = ri(20),
                               .width = wi(800),
                               .padding = QMargins(wi(50), hi(50), wi(50), hi(50)),
                               .spacing = hi(40)});
  auto* question = _text(card, QStringLiteral("ViewOrderPageDeleteDialogText"), say("kiosk.viewOrder.deleteItem", "Delete this item?"),
                         36, QFont::Normal, KitStyle::Ink::secondaryText, 3);
  question->setAlignment(Qt::AlignCenter);
  card->body()->addWidget(question);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(40));
  QPointer<DialogCard> dialog(card);
  buttons->addWidget(new Button({.key = QStringLiteral("ViewOrderPageDeleteDialogCancel"),
                                 .height = hi(90),
                                 .onPressed = [dialog] { if (dialog) closeDialog(dialog, false); },
                                 .radius = ri(10),
                                 .elevation = 0,
                                 .text = say("kiosk.viewOrder.cancelBtn", "Cancel"),
                                 .fontSize = spi(30),
                                 .backgroundInk = KitStyle::Ink::disabledFill,
                                 .textInk = KitStyle::Ink::text},
                                card));
  buttons->addWidget(new Button({.key = QStringLiteral("ViewOrderPageDeleteDialogDelete"),
                                 .height = hi(90),
                                 .onPressed = [dialog] { if (dialog) closeDialog(dialog, true); },
                                 .radius = ri(10),
                                 .elevation = 0,
                                 .text = say("kiosk.viewOrder.deleteBtn", "Delete"),
                                 .fontSize = spi(30),
                                 .textInk = KitStyle::Ink::onPrimary},
                                card));
  card->body()->addLayout(buttons);
  // The dialog can also be dismissed without pressing a button; a missing answer counts as no.
  const std::optional<bool> answer =
      co_await askDialog<bool>(this, card, DialogOptions().named(QStringLiteral("ViewOrderPageDeleteDialog")).dismissible(true));
  if (!answer.value_or(false)) co_return;
  // The list may have been built anew while the question was open (the order came back from the
  // store): the yes still deletes the line it was asked for.
  _selection()->setState({line});
  spawn(OrderService::read()->deleteItem(), OrderService::read().get());
}

// Opens the options page for this line. The menu entry is published first, even when it is null or
// not editable, and the entry is dereferenced just after the editable check has passed.
void ViewOrderPageCartItem::onEdit() {
  const std::shared_ptr<MenuMenuItem> entry = menuBookEntry(*_line);
  Providers::read<SelectedMenuItem>(SelectedMenuItem::providerName)->setState(entry);
  if (!ViewOrderRules::isEditable(entry.get())) return;
  Navigator* nav = Navigator::of(this);
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Without a navigator, store data or a menu item the tap ends here, before the line selection is
  // changed.
  if (!nav || !data || !entry->menuItem) return;
  _select();
  const QList<MenuMenuItemPrice> prices = activePrices(*entry);
  // Keeps two cases apart: an entry without any prices passes no list, while an entry whose prices
  // are all inactive passes an empty one.
  std::optional<QList<MenuMenuItemPrice>> priceList;
  if (!entry->prices.isEmpty()) priceList = prices;
  std::shared_ptr<const VariantGroup> group;
  // A variant group is looked up just when there is a choice to make. With three prices of which
  // one is active, the list holds that one and the group stays null; with two active, the group
  // comes from the line's variant.
  if (prices.size() > 1) group = variantGroupOf(*data, _line->variantID);
  nav->pushWidget(new TabletOrderOptionsPage(entry->menuItem, 0, group, priceList, true),
                  RouteSettings::named(QStringLiteral("TabletOrderOptionsPage")));
}

// Wraps the comment card in a holder whose top margin and bottom stretch keep it in the upper part
// of the dialog. The answer is ignored, since the card saves the note itself before it closes. The
// line is not selected here, because the note is saved by id.
QCoro::Task<> ViewOrderPageCartItem::commentClick() {
  auto* holder = new QWidget;
  holder->setObjectName("ViewOrderPageCommentDialog");
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, hi(250), 0, 0);
  column->addWidget(new ViewOrderPageComment(_line, holder));
  column->addStretch(1);
  co_await askDialog<bool>(this, holder, DialogOptions().named(QStringLiteral("ViewOrderPageCommentDialog")).dismissible(true));
}

// --- ViewOrderPageComment ---

ViewOrderPageComment::ViewOrderPageComment(OrderDetail::Ptr line, QWidget* parent) : QWidget(parent), _line(std::move(line)) {
  // Builds the card with the note field, a close button that leaves the note as it was, and an add
  // button that saves it.
  setObjectName("ViewOrderPageComment");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new DialogCard({.key = "ViewOrderPageCommentCard",
                               .titleLook = DialogCard::TitleLook::none,
                               .radius = ri(20),
                               .fill = KitStyle::ink(KitStyle::Ink::primaryLight),
                               .width = wi(1200),
                               .padding = QMargins(wi(40), hi(30), wi(40), hi(40)),
                               .spacing = hi(24)},
                              this);
  outer->addWidget(card);
  auto* title = new QHBoxLayout;
  title->addWidget(_text(card, QStringLiteral("ViewOrderPageCommentTitle"), say("kiosk.viewOrder.comment", "Comment"), 36,
                         QFont::Bold, KitStyle::Ink::text));
  title->addStretch(1);
  QPointer<ViewOrderPageComment> self(this);
  title->addWidget(new IconButton({.key = QStringLiteral("ViewOrderPageCommentClear"),
                                   .glyph = AppIcons::close,
                                   .size = wi(60),
                                   .ink = KitStyle::Ink::text,
                                   .onPressed = [self] { if (self) closeDialog(self, false); }},
                                  card));
  card->body()->addLayout(title);
  _field = new QTextEdit(card);
  _field->setObjectName("ViewOrderPageCommentField");
  // Starts with the existing note, so saving replaces the note with the edited whole and does not
  // append to it.
  _field->setPlainText(_line->note.value_or(QString()));
  _field->setFont(KitStyle::font(ThemeScope::current(), spi(32)));
  _field->setFrameShape(QFrame::NoFrame);
  // Room for four lines of text plus 20 design units; longer notes scroll inside the field.
  _field->setFixedHeight(QFontMetrics(_field->font()).lineSpacing() * 4 + hi(20));
  _field->setAutoFillBackground(true);
  QPalette palette = _field->palette();
  // Base is the palette role a text edit paints its background with, so this gives the field the
  // card's fill on top of the tinted dialog.
  palette.setColor(QPalette::Base, KitStyle::ink(KitStyle::Ink::cardFill));
  _field->setPalette(palette);
  card->body()->addWidget(_field);
  card->body()->addWidget(new Button({.key = QStringLiteral("ViewOrderPageCommentAdd"),
                                      .height = hi(90),
                                      .onPressed =
                                          [self] {
                                            if (!self) return;
                                            // The text is read before closeDialog, as closing may
                                            // take the field with it. An emptied field is sent as
                                            // an empty string, so a note can be cleared this way.
                                            const QString note = self->_field->toPlainText();
                                            // Tied to the service, because this card is closed on
                                            // the next step while the saving may still be under
                                            // way.
                                            spawn(OrderService::read()->setNote(self->_line->id.value_or(QString()), note),
                                                  OrderService::read().get());
                                            closeDialog(self, true);
                                          },
                                      .radius = ri(10),
                                      .elevation = 0,
                                      .text = say("kiosk.viewOrder.addComment", "Add Comment"),
                                      .fontSize = spi(30),
                                      .textInk = KitStyle::Ink::onPrimary},
                                     card));
  // The field is not on screen yet while the constructor runs, so the focus is requested on the
  // next turn of the event loop. The weak pointer covers a card that is deleted before then.
  QTimer::singleShot(0, _field, [field = QPointer<QTextEdit>(_field)] {
    if (field) field->setFocus();
  });
}

// --- ViewOrderPageCart ---

ViewOrderPageCart::ViewOrderPageCart(QWidget* parent) : PageBase(parent) {
  setObjectName("ViewOrderPageCart");
  // Ties this list to the order's provider, the same one that build() reads, so that the rows
  // follow changes of the order.
  shows({OrderService::providerName});
}

// Creates new rows for the unsent lines on every build. They start without a parent and are
// adopted by the list in _fillWith; without an order the list is simply empty.
void ViewOrderPageCart::build() {
  QList<QWidget*> rows;
  if (const Order::Ptr order = OrderService::read()->state())
    for (const OrderDetail::Ptr& line : unsentLines(*order)) rows << new ViewOrderPageCartItem(line);
  _fillWith(this, QStringLiteral("ViewOrderPageCartList"), rows);
}

// --- ViewOrderPageSentItem ---

ViewOrderPageSentItem::ViewOrderPageSentItem(OrderDetail::Ptr line, QWidget* parent) : QWidget(parent) {
  // The read-only counterpart of the cart row: the same item info and price column, with the
  // quantity as plain text and nothing to tap.
  setObjectName(QStringLiteral("ViewOrderPageSentItem_") + line->id.value_or(QString()));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(20));
  row->addWidget(new ViewOrderPageItemInfo(line, this), 1);
  auto* quantity = _text(this, QStringLiteral("ViewOrderPageSentItemQuantity"), QString::number(line->quantity), 36,
                         QFont::Normal, KitStyle::Ink::text);
  quantity->setMinimumWidth(wi(80));
  quantity->setAlignment(Qt::AlignCenter);
  row->addWidget(quantity);
  // Formats the amount with a dollar sign and two decimals, so 12.5 reads $12.50; the cart row
  // uses MathUtils::currencyFormat instead.
  row->addWidget(_priceColumn(this, *line, QStringLiteral("$") + QString::number(line->subtotalAmount, 'f', 2)));
}

// --- ViewOrderPageOrder ---

ViewOrderPageOrder::ViewOrderPageOrder(QWidget* parent) : PageBase(parent) {
  setObjectName("ViewOrderPageOrder");
  shows({OrderService::providerName});
}

// Works as the cart's build does, but with the sent lines, so a line moves from one list to the
// other when its state changes and both are built again.
void ViewOrderPageOrder::build() {
  QList<QWidget*> rows;
  if (const Order::Ptr order = OrderService::read()->state())
    for (const OrderDetail::Ptr& line : sentLines(*order)) rows << new ViewOrderPageSentItem(line);
  _fillWith(this, QStringLiteral("ViewOrderPageOrderList"), rows);
}

}  // namespace tablet

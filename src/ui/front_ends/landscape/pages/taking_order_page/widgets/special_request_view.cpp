/*
 * Draws a panel of buttons from a few member fields: the chosen prefix, group, price option,
 * request and initial letter. The constructor loads the prefixes and groups from LocalStorage,
 * builds the nested scroll areas and makes the first draw. A tap handler changes the fields first
 * and then calls resetSelectedItem, which remakes the buttons and places them again, so the fields
 * and not the buttons hold the state. _groupItems is the full list of the current group and
 * _shownItems the part of it on screen. A tap on a request also starts a coroutine that hands the
 * selected lines, prefix and price to TakingOrder.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/special_request_view.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <set>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// The scroll area takes ownership of content through setWidget, so callers may create it without a
// parent. The content is not resized to the viewport; its size has to be set by the code that
// fills or lays it out.
QScrollArea* _requestScrollArea(QWidget* parent, QWidget* content, const QString& key) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(key);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidgetResizable(false);
  area->setWidget(content);
  KitStyle::seeThroughScroll(area);
  content->setAutoFillBackground(false);
  return area;
}

// The requests in their places; one without a place goes last.
void _requestSortByPlace(QList<ModifierItem>& items) {
  // A missing place counts as the largest qint64: places 2, none, 1 come out as 1, 2, none. The
  // sort is stable, so requests with equal or missing places keep the order they came in.
  std::stable_sort(items.begin(), items.end(), [](const ModifierItem& a, const ModifierItem& b) {
    return a.orderIndex.value_or(std::numeric_limits<qint64>::max()) <
           b.orderIndex.value_or(std::numeric_limits<qint64>::max());
  });
}

}  // namespace

// Takes the action that "done" runs; an empty function is allowed and makes the button do nothing.
// The prefixes and groups are read here once, so the panel works on its own lists from then on.
SpecialRequestView::SpecialRequestView(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), _onClose(std::move(onClose)) {
  setObjectName("SpecialRequestView");
  KitStyle::fill(this, KitStyle::Ink::panelFill);
  _prefixes = LocalStorage::specialRequestPrefixes();
  _groups = LocalStorage::specialRequestGroups();
  // The first prefix starts out chosen. With no prefixes the choice stays empty, and an empty
  // prefix string is sent.
  if (!_prefixes.isEmpty()) _selectedPrefix = _prefixes.first();
  if (!_groups.isEmpty() && _groups.first()) _groupItems = _groups.first()->modifierItems;
  _shownItems = _groupItems;

  _column = new QWidget;
  _scroll = _requestScrollArea(this, _column, "SpecialRequestScroll");
  _prefixArea = new MenuFlowPanel(kGap);
  _prefixArea->setObjectName("SpecialRequestPrefixes");
  _prefixScroll = _requestScrollArea(_column, _prefixArea, "SpecialRequestPrefixScroll");
  _groupArea = new MenuFlowPanel(kGap);
  _groupArea->setObjectName("SpecialRequestGroups");
  _groupScroll = _requestScrollArea(_column, _groupArea, "SpecialRequestGroupScroll");
  // Prices and requests sit directly in the column and scroll with it, while prefixes and groups
  // have scroll areas of a fixed height inside it.
  _priceArea = new MenuFlowPanel(kGap, _column);
  _priceArea->setObjectName("SpecialRequestPrices");
  _requestArea = new MenuFlowPanel(kGap, _column);
  _requestArea->setObjectName("SpecialRequestItems");
  // _layout addresses these by index 0 to 2, so all three must exist before it first runs.
  for (int i = 0; i < 3; ++i) {
    auto* divider = new QWidget(_column);
    KitStyle::fill(divider, KitStyle::Ink::panelRule);
    divider->setFixedHeight(1);
    _dividers.append(divider);
  }
  _letterColumn = new QWidget;
  _letterColumn->setObjectName("SpecialRequestLetters");
  _letterColumn->setAttribute(Qt::WA_StyledBackground);
  _letterScroll = _requestScrollArea(this, _letterColumn, "SpecialRequestLetterScroll");
  // The letters fill the full width of their narrow strip, so a visible bar would cover part of
  // them.
  _letterScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(_letterScroll, KitStyle::Ink::cardFill);
  auto* done = new Button({.key = "SpecialRequestDone",
                           .height = 50,
                           .width = 150,
                           .onPressed = [this] {
                             if (_onClose) _onClose();
                           },
                           .radius = 4,
                           .text = i18n("done"),
                           .fontSize = 16},
                          this);
  _done = done;
  // The redraw reads theme, language and button width afresh and takes the choices from the
  // fields, so they survive it.
  ScreenWatch::follow(this, {.holders = {}}, [this] { resetSelectedItem(); });
  resetSelectedItem();
}

// Collects the upper-case initials of the non-empty names with languageID 1. The set removes
// duplicates and sorts: "apple", "Bacon" and "avocado" give A, B. It reads _groupItems rather than
// _shownItems, so choosing a letter does not take the other letters away.
QStringList SpecialRequestView::letters() const {
  std::set<QString> found;
  for (const ModifierItem& item : _groupItems)
    for (const ModifierItemName& name : item.nameList)
      if (name.languageID == 1 && name.localName && !name.localName->isEmpty())
        found.insert(name.localName->left(1).toUpper());
  return QStringList(found.begin(), found.end());
}

// Sorts a copy with the same rule as the drawing code, so the ids come in the order of the request
// buttons.
QList<qint64> SpecialRequestView::shownRequestIds() const {
  QList<ModifierItem> items = _shownItems;
  _requestSortByPlace(items);
  QList<qint64> ids;
  for (const ModifierItem& item : items) ids.append(item.id);
  return ids;
}

OptionButton* SpecialRequestView::_button(const QString& key, const QString& text, QColor fill, QColor ink,
                                          std::optional<QColor> border, int maxLines, QWidget* parent) {
  // A button is at least 40 wide, whatever width the screen size yields.
  const QSize size(std::max(40, int(ResponsiveUtils::getSpecialRequestWidthByScreenSize(this))), OptionButton::kHeight);
  auto* button = new OptionButton(
      key, text, {.fill = fill, .ink = ink, .border = border, .fontSize = optionFontSize(), .maxLines = maxLines}, size,
      parent);
  return button;
}

// _layout has to come last: it measures the panels that the three calls before it have just
// refilled, and their heights decide where the rest goes.
void SpecialRequestView::resetSelectedItem() {
  _prefixButtons();
  _specialRequestGroup();
  _filter();
  _layout();
}

void SpecialRequestView::_prefixButtons() {
  _prefixArea->clear();
  const AppTheme theme = ThemeScope::current();
  const qint64 language = optionLanguage();
  for (int i = 0; i < _prefixes.size(); ++i) {
    const SpecialRequestPrefix& prefix = _prefixes[i];
    // Both id and type must match, so two prefixes that share an id are not both marked.
    const bool chosen = _selectedPrefix && _selectedPrefix->id == prefix.id && _selectedPrefix->type == prefix.type;
    auto* button = _button(QStringLiteral("specialRequestPrefix_%1").arg(prefix.type.value_or(QString::number(i))),
                           ItemNameUtil::languageChange(prefix.nameList, language),
                           KitStyle::ink(theme, chosen ? KitStyle::Ink::primaryDark : KitStyle::Ink::cardFill),
                           KitStyle::ink(theme, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection), std::nullopt,
                           2, nullptr);
    // The handler holds a position, not the prefix itself, hence the range check before the list
    // is read.
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      if (i >= _prefixes.size()) return;
      _selectedPrefix = _prefixes[i];
      resetSelectedItem();
    });
    _prefixArea->add(button);
  }
}

void SpecialRequestView::_specialRequestGroup() {
  const AppTheme theme = ThemeScope::current();
  const qint64 language = optionLanguage();
  const QColor dark = AppTheme::color(theme.primaryColorDark);
  const QColor plain = KitStyle::ink(theme, KitStyle::Ink::selection);
  const QColor card = KitStyle::ink(theme, KitStyle::Ink::cardFill);
  // Groups.
  _groupArea->clear();
  for (const ModifierGroup::Ptr& group : _groups) {
    if (!group) continue;
    const bool chosen = _selectedGroup && _selectedGroup->id == group->id;
    // A group without a valid colour of its own is marked in the theme's primary colour.
    const QColor own = optionGroupColor(group->color);
    const QColor groupInk = own.isValid() ? own : AppTheme::color(theme.primaryColor);
    auto* button = _button(QStringLiteral("specialRequestGroup_%1").arg(group->id),
                           ItemNameUtil::languageChange(group->nameList, language), card,
                           chosen ? groupInk : plain, chosen ? std::optional<QColor>(groupInk) : std::nullopt, 2, nullptr);
    connect(button, &QAbstractButton::clicked, this, [this, group] { _onGroup(group); });
    _groupArea->add(button);
  }
  // Prices.
  _priceArea->clear();
  // The position in this list is the option number that _onPriceOption switches on: 0 default, 1
  // zero, 2 one, 3 two, 4 custom. A change of order here needs the same change there and in the
  // tests for 0 and 4.
  const QStringList labels = {i18n("default"), MathUtils::currencyFormat(0), MathUtils::currencyFormat(1),
                              MathUtils::currencyFormat(2), i18n("custom")};
  for (int option = 0; option < labels.size(); ++option) {
    QString label = labels[option];
    // The amount appears under the custom label once one above zero is entered; while the number
    // pad is open the price is 0 and the plain label stands.
    if (option == 4 && _priceOption == 4 && _requestPrice > 0)
      label += "\n(" + MathUtils::currencyFormat(_requestPrice) + ")";
    const bool chosen = option == _priceOption;
    auto* button = _button(QStringLiteral("specialRequestPrice_%1").arg(option), label, card, chosen ? dark : plain,
                           chosen ? std::optional<QColor>(dark) : std::nullopt, 2, _priceArea);
    connect(button, &QAbstractButton::clicked, this, [this, option] { _onPriceOption(option); });
    _priceArea->add(button);
  }
  // Requests.
  _requestArea->clear();
  // Sorts _shownItems in place; _groupItems keeps the order it was loaded in.
  _requestSortByPlace(_shownItems);
  for (const ModifierItem& request : _shownItems) {
    const bool chosen = _selectedRequest && *_selectedRequest == request.id;
    auto* button = _button(QStringLiteral("specialRequestItem_%1").arg(request.id),
                           ItemNameUtil::languageChange(request.nameList, language), card, chosen ? dark : plain,
                           chosen ? std::optional<QColor>(dark) : std::nullopt, 2, _requestArea);
    connect(button, &QAbstractButton::clicked, this, [this, request] {
      // The mark is set and drawn before the send starts, so it does not wait for the answer, and
      // a failed send leaves it in place.
      _selectedRequest = request.id;
      resetSelectedItem();
      spawn(_specialRequestItemOnClicked(request), this);
    });
    _requestArea->add(button);
  }
}

// The chosen request and letter belong to the group being left, so both are cleared; prefix and
// price carry over. The group must not be null, which holds because null groups get no button.
void SpecialRequestView::_onGroup(const ModifierGroup::Ptr& group) {
  _groupItems = group->modifierItems;
  _shownItems = _groupItems;
  _selectedGroup = group;
  _selectedRequest.reset();
  _filterLetter.clear();
  resetSelectedItem();
}

// Keeps the old option and price before overwriting them, so that the custom dialog can bring them
// back. Going from option 3 to custom passes 3 and 2 to the dialog and leaves option 4 with price
// 0 until an amount arrives. Options 0 and 1 both store 0; the option number tells them apart when
// a request is sent.
void SpecialRequestView::_onPriceOption(int option) {
  const int previousOption = _priceOption;
  const double previousPrice = _requestPrice;
  _priceOption = option;
  _requestPrice = 0;
  switch (option) {
    case 2:
      _requestPrice = 1;
      break;
    case 3:
      _requestPrice = 2;
      break;
    case 4:
      spawn(_priceOverrideDialog(previousOption, previousPrice), this);
      break;
    default:
      break;
  }
  resetSelectedItem();
}

QCoro::Task<> SpecialRequestView::_priceOverrideDialog(int previousOption, double previousPrice) {
  // The panel can be destroyed while the dialog is open, so this pointer must be tested after the
  // wait before any member is touched.
  QPointer<SpecialRequestView> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.takingOrder.customAmount");
  asked.inputType = QStringLiteral("money");
  const QVariant value =
      co_await nav->showDialog(new NumberInputPopup(std::move(asked)), DialogOptions().dismissible(true).named("Custom Amount"));
  if (!self) co_return;
  bool ok = false;
  const double price = value.toDouble(&ok);
  // Another price option may have been chosen in the meantime; that later choice then stands and
  // the amount is dropped.
  if (_priceOption != 4) co_return;
  if (!value.isValid() || value.isNull() || !ok) {
    // Closed without an amount: nothing was chosen, so the price before stands.
    _priceOption = previousOption;
    _requestPrice = previousPrice;
    resetSelectedItem();
    co_return;
  }
  // An entered 0 is a number like any other and becomes a custom price of 0.
  _requestPrice = price;
  resetSelectedItem();
}

void SpecialRequestView::_filter() {
  for (OptionButton* b : _letterButtons) {
    // A tap on a letter ends up here while that very button is still emitting its click, so the
    // old buttons are hidden and detached now but deleted later from the event loop.
    b->hide();
    b->setParent(nullptr);
    b->deleteLater();
  }
  _letterButtons.clear();
  const AppTheme theme = ThemeScope::current();
  int y = 0;
  for (const QString& letter : letters()) {
    const bool chosen = letter == _filterLetter;
    auto* button = new OptionButton(QStringLiteral("specialRequestLetter_%1").arg(letter), letter,
                                    {.fill = KitStyle::ink(theme, chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill),
                                     .ink = KitStyle::ink(theme, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::primaryDark),
                                     .border = std::nullopt,
                                     .fontSize = 18,
                                     .maxLines = 1,
                                     .radius = 0},
                                    QSize(kLetterWidth, 48), _letterColumn);
    button->move(0, y);
    button->show();
    y += 48;
    connect(button, &QAbstractButton::clicked, this, [this, letter] { _onLetter(letter); });
    _letterButtons.append(button);
  }
  _letterColumn->resize(kLetterWidth, std::max(y, 1));
}

// A second tap on the chosen letter lifts the filter. Another letter filters _groupItems anew, so
// going from A to B needs no step back to the full list.
void SpecialRequestView::_onLetter(const QString& letter) {
  if (letter == _filterLetter) {
    _filterLetter.clear();
    _shownItems = _groupItems;
  } else {
    _filterLetter = letter;
    _shownItems.clear();
    for (const ModifierItem& item : _groupItems)
      if (item.getNameFirstChar().toUpper() == letter) _shownItems.append(item);
  }
  resetSelectedItem();
}

// The request is taken by value because the coroutine can outlast the button whose tap started it.
// Code added after the wait that touches the panel would need the check that _priceOverrideDialog
// makes.
QCoro::Task<> SpecialRequestView::_specialRequestItemOnClicked(ModifierItem request) {
  const auto& selection = SelectedOrderItems::read()->state();
  // Copied before the wait, so a later change of selection does not alter which lines this request
  // goes to.
  const QList<SelectedOrderItem::Ptr> lines(selection.begin(), selection.end());
  const QString prefix = _selectedPrefix ? _selectedPrefix->type.value_or(QString()) : QString();
  // The default option sends no price at all, whereas option 1 sends an explicit 0 and option 3
  // sends 2.
  const std::optional<double> price = _priceOption == 0 ? std::nullopt : std::optional<double>(_requestPrice);
  try {
    co_await TakingOrder::read()->addSpecialRequest(lines, prefix, request.id, price);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "special requests: the request was not added:" << e.what();
  }
}

void SpecialRequestView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _layout();
}

void SpecialRequestView::_layout() {
  // The height of the "done" button plus 12 above and below, 74 in all; the 50 must match the
  // height given to the button in the constructor.
  const int footer = 50 + 2 * 12;
  // The width left of the letter strip and its gap of 8: a panel 600 wide gives 600 - 48 - 8 =
  // 544.
  const int left = std::max(0, width() - kLetterWidth - 8);
  _scroll->setGeometry(0, 0, left, std::max(0, height() - footer));
  _letterScroll->setGeometry(width() - kLetterWidth, 0, kLetterWidth, height());
  if (_done) {
    _done->move(std::max(0, left - _done->width() - 12), height() - _done->height() - 12);
    _done->show();
  }
  // Room for the vertical bar is set aside even while it is hidden, so its appearance does not
  // rewrap the buttons.
  const int scrollBar = _scroll->verticalScrollBar()->sizeHint().width();
  const int margin = 12;
  const int w = std::max(0, left - scrollBar - 2 * margin);
  int y = margin;
  // Wider than the rows by one scroll bar, so this area's own bar stands beside the buttons and
  // not over them.
  _prefixScroll->setGeometry(margin, y, w + scrollBar, kAreaHeight);
  _prefixArea->relayout(w);
  y += kAreaHeight + 8;
  _dividers[0]->setGeometry(margin, y, w, 1);
  // One for the rule and 8 for the gap below it. The prefixes start at 12, their rule lies at 170
  // and the groups start at 179.
  y += 9;
  _groupScroll->setGeometry(margin, y, w + scrollBar, kAreaHeight);
  _groupArea->relayout(w);
  y += kAreaHeight + 8;
  _dividers[1]->setGeometry(margin, y, w, 1);
  y += 9;
  // The prices have no fixed height; what relayout returns for this width moves everything below.
  const int prices = _priceArea->relayout(w);
  _priceArea->move(margin, y);
  y += prices + 8;
  _dividers[2]->setGeometry(margin, y, w, 1);
  y += 9;
  const int requests = _requestArea->relayout(w);
  _requestArea->move(margin, y);
  y += requests + margin;
  // The outer scroll area does not resize its content, so the column must be given its full height
  // here or its lower part could not be scrolled to.
  _column->resize(left - scrollBar, y);
}

}  // namespace landscape

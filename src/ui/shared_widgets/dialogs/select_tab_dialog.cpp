/*
 * Lets a person pick one open bar tab from a list narrowed by a search text and a first letter.
 * Loading, typing, tapping a letter and tapping a tab each change a field and then call
 * _applyFilters, which works out the shown tabs and rebuilds both columns and the state of
 * Confirm. The constructor runs it once without tabs and then starts the load; the result arrives
 * through the same path. ask shows the dialog and turns its answer into an order id or nothing.
 */
#include "ui/shared_widgets/dialogs/select_tab_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "services/store/order/order_service.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace {
constexpr int kSelectTabLetterSide = 50;
constexpr int kSelectTabSearchHeight = 50;

// The letter a tab is filed under: the first character of its guest's name in lower case; an
// empty name gives the empty letter.
QString _selectTabLetterOf(const SimpleOrder& tab) { return tab.customerName.left(1).toLower(); }

// A face of the theme for a tab row (left-aligned text) or the confirm button (greyed while
// nothing is chosen).
void _selectTabFace(QPushButton* button, KitStyle::Ink fill, KitStyle::Ink text, std::optional<KitStyle::Ink> border,
                    bool leftAligned) {
  KitStyle::applyThemedFace(
      button,
      [fill, text, border](const AppTheme& theme) -> KitStyle::FaceStyle {
        // The inks are looked up in the theme passed in, so the face follows whichever theme it is
        // asked for.
        return {.background = KitStyle::ink(theme, fill),
                .text = KitStyle::ink(theme, text),
                .border = border ? KitStyle::ink(theme, *border) : QColor(),
                .radius = 4,
                .disabledBackground = AppTheme::color(theme.disabledFillColor),
                .disabledText = AppTheme::color(theme.mutedTextColor)};
      },
      leftAligned ? QStringLiteral("QPushButton[kitFace=\"true\"] { text-align: left; padding-left: 12px; }")
                  : QString());
}

// Builds a scrolling column and hands its layout back through rows. The layout ends in a stretch
// that keeps the rows at the top, so rows have to be inserted before it.
QScrollArea* _selectTabScroll(QWidget* parent, const QString& key, QVBoxLayout** rows, int spacing) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(key);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* column = new QWidget(scroll);
  column->setObjectName(key + "Column");
  KitStyle::frame(column, {.fill = KitStyle::Ink::cardFill});
  *rows = new QVBoxLayout(column);
  (*rows)->setContentsMargins(0, 0, 0, 0);
  (*rows)->setSpacing(spacing);
  (*rows)->addStretch(1);
  scroll->setWidget(column);
  return scroll;
}
}  // namespace

SelectTabDialog::SelectTabDialog(QWidget* parent)
    : DialogCard(DialogParts::bandCard("SelectTabDialog", i18n("barArea.selectExistingTab"), kWidth, {}, 16,
                                       QMargins(16, 16, 16, 16)),
                 parent) {
  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  _searchBox = new InputBox([this](const QString& text) { _setStringFilter(text); }, QStringLiteral("Search"), this);
  _searchBox->setObjectName("SelectTabDialogSearch");
  // The card's width less 16 of margin on each side, the letter column and the gap between the
  // columns: 500 - 32 - 50 - 10 = 408.
  _searchBox->setFixedWidth(kWidth - 32 - kSelectTabLetterSide - 10);
  left->addWidget(_searchBox);
  auto* list = _selectTabScroll(this, "SelectTabDialogList", &_tabRows, 6);
  // The search height and the gap are taken off, 500 - 50 - 10 = 440, so that the left column
  // matches the letter column's height.
  list->setFixedHeight(kListHeight - kSelectTabSearchHeight - 10);
  left->addWidget(list);
  columns->addLayout(left, 1);
  auto* letters = _selectTabScroll(this, "SelectTabDialogLetters", &_letterRows, 6);
  letters->setFixedSize(kSelectTabLetterSide, kListHeight);
  letters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  columns->addWidget(letters);
  body()->addLayout(columns);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(16);
  buttons->addWidget(DialogParts::button(this, "SelectTabDialogBackButton", i18n("back"), 20, QFont::Normal,
                                         DialogParts::outlined(8), [this] {
                                           // Back and Confirm share this flag, so after the first
                                           // press that closes the dialog neither can close it
                                           // again with another answer.
                                           if (_closed) return;
                                           _closed = true;
                                           closeDialog(this);
                                         },
                                         60));
  auto* confirm = DialogParts::button(this, "SelectTabDialogConfirmButton", i18n("dialog.confirm"), 20, QFont::Normal,
                                      DialogParts::filled(8), [this] {
                                        // The choice is copied and tested here as well, so closing
                                        // with an id does not depend on the button's enabled state
                                        // alone.
                                        const std::optional<QString> id = chosenId();
                                        if (_closed || !id) return;
                                        _closed = true;
                                        closeDialog(this, *id);
                                      },
                                      60);
  _selectTabFace(confirm, KitStyle::Ink::primary, KitStyle::Ink::onPrimary, std::nullopt, false);
  _confirm = confirm;
  buttons->addWidget(confirm);
  body()->addLayout(buttons);

  // Needs both row layouts, and _confirm, which it disables while nothing is chosen; it must
  // therefore follow the building of the widgets.
  _applyFilters();
  // Started last, so the result finds every widget in place however soon it comes.
  spawn(_getBarTabs(), this);
}

QCoro::Task<std::optional<QString>> SelectTabDialog::ask(QWidget* context) {
  // The context's own navigator comes first, then the current one of the dialog key. The dialog is
  // created only once one is found, so the early return leaves no widget behind.
  Navigator* navigator = context ? Navigator::of(context) : nullptr;
  if (!navigator) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) co_return std::nullopt;
  auto* dialog = new SelectTabDialog;
  const QVariant answer =
      co_await navigator->showDialog(dialog, DialogOptions().dismissible(false).named("SelectTabDialog"));
  // Back closes without a value, so the answer is not a string. The type is tested because
  // toString would also turn other kinds of value into text.
  if (answer.typeId() != QMetaType::QString || answer.toString().isEmpty()) co_return std::nullopt;
  co_return answer.toString();
}

QCoro::Task<> SelectTabDialog::_getBarTabs() {
  // The dialog may be closed while the request runs, so the members are used after the wait only
  // if this pointer is still set. The failure path touches none of them.
  QPointer<SelectTabDialog> self(this);
  QList<SimpleOrder> found;
  try {
    found = co_await OrderService().getOpenBarTabs(Clock::instance().now());
  } catch (const std::exception& e) {
    // The store-server client has shown its alert; the list stays empty.
    qCWarning(lcUi) << "bar tabs: the open tabs did not load:" << e.what();
    co_return;
  }
  if (!self) co_return;
  _tabs = std::move(found);
  _applyFilters();
}

void SelectTabDialog::setTabsForTesting(QList<SimpleOrder> tabs) {
  _tabs = std::move(tabs);
  _applyFilters();
}

std::optional<QString> SelectTabDialog::chosenId() const { return _chosen; }

// Built from all loaded tabs, not the shown ones, so the column keeps its letters while a filter
// is on and the active letter can be tapped again. "Ann", "bob" and "Al" give "a" and "b".
QStringList SelectTabDialog::letters() const {
  QStringList out;
  for (const SimpleOrder& tab : _tabs) {
    const QString letter = _selectTabLetterOf(tab);
    if (!out.contains(letter)) out.append(letter);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void SelectTabDialog::_applyFilters() {
  QList<SimpleOrder> shown;
  for (const SimpleOrder& tab : _tabs) {
    const QString name = tab.customerName.toLower();
    // Both filters must pass. With letter "a" and search "12", Ann's order 112 stays, while Bob's
    // order 112 falls to the letter.
    if (_letter && !name.startsWith(*_letter)) continue;
    if (!_search.isEmpty() && !name.contains(_search) && !tab.orderNumber.contains(_search)) continue;
    shown.append(tab);
  }
  _shown = std::move(shown);
  // A choice that the filters hide is dropped, or Confirm would answer a tab nobody can see. It
  // must happen before the rows are drawn, and widening the filters later does not bring it back.
  if (_chosen && std::none_of(_shown.begin(), _shown.end(), [&](const SimpleOrder& t) { return t.id == *_chosen; }))
    _chosen.reset();
  _getTabsList();
  _getFiltersList();
  _confirm->setEnabled(_chosen.has_value());
}

void SelectTabDialog::_setStringFilter(const QString& text) {
  _search = text.toLower();
  _applyFilters();
}

void SelectTabDialog::_choose(const QString& id) {
  // Rows are made from _shown, so under unchanged filters the choice survives the call below,
  // which repaints the rows and enables Confirm.
  _chosen = id;
  _applyFilters();
}

void SelectTabDialog::_tapLetter(const QString& letter) {
  // A second tap on the active letter lifts the filter; another letter replaces it, so at most one
  // is active.
  if (_letter == letter) _letter.reset();
  else _letter = letter;
  _applyFilters();
}

void SelectTabDialog::_getTabsList() {
  // This can run inside the click of one of these rows, so the old row has to outlive the call.
  LayoutUtils::emptyLater(_tabRows);
  // The stretch goes in first and each row is inserted at its index, which keeps the rows in order
  // above it.
  _tabRows->addStretch(1);
  int index = 0;
  for (const SimpleOrder& tab : _shown) {
    // With nothing chosen the optional equals no id, so no row is marked.
    const bool chosen = _chosen == tab.id;
    auto* row = DialogParts::button(_tabRows->parentWidget(), QString("SelectTabDialogTab%1").arg(index),
                                    "#" + tab.orderNumber + " " + tab.customerName, 24, QFont::Normal,
                                    DialogParts::filled(4), [this, id = tab.id] { _choose(id); }, 56);
    // The chosen tab in the light primary colour, the others white.
    if (chosen) _selectTabFace(row, KitStyle::Ink::primaryLight, KitStyle::Ink::text, KitStyle::Ink::primary, true);
    else _selectTabFace(row, KitStyle::Ink::onPrimary, KitStyle::Ink::text, KitStyle::Ink::hintText, true);
    // The object name holds only the position, which shifts as the filters change; the property
    // ties the row to its order.
    row->setProperty("orderId", tab.id);
    _tabRows->insertWidget(index++, row);
  }
}

void SelectTabDialog::_getFiltersList() {
  LayoutUtils::emptyLater(_letterRows);
  _letterRows->addStretch(1);
  int index = 0;
  for (const QString& letter : letters()) {
    const bool active = _letter == letter;
    // The handler keeps its own copy of the letter, because the list from letters() ends with the
    // loop. The key shows upper case but filters by the lower-case form.
    auto* key = DialogParts::button(_letterRows->parentWidget(), "SelectTabDialogLetter-" + letter, letter.toUpper(),
                                    20, QFont::Bold,
                                    active ? DialogParts::filled(4)
                                           : DialogParts::Face{.fill = KitStyle::Ink::primaryLight,
                                                               .text = KitStyle::Ink::text,
                                                               .radius = 4},
                                    [this, letter] { _tapLetter(letter); });
    key->setFixedSize(kSelectTabLetterSide, kSelectTabLetterSide);
    _letterRows->insertWidget(index++, key);
  }
}


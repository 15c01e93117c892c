/*
 * Two chooser dialogs that list types as rows, remember the tapped one in `_selectedType` and
 * close with it on "OK". The static `show` methods build a view without a parent and pass it to
 * `_showTypeChooser`, which finds a navigator and turns the dialog's answer into an optional text.
 * Both views draw through `_build`, which runs in the constructor and again on the changes they
 * follow. It discards the rows and makes new ones, while `_select` only recolours the rows that
 * exist.
 */
#include "ui/shared_widgets/dialogs/type_choosers.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "constants/order_constants.h"
#include "local_storage/local_storage.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/store/data/data_service.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"

namespace {
using Ink = KitStyle::Ink;

// The chosen row is filled with the primary colour and labelled in white; the others are white
// and labelled in the text-selection colour.
void _typeChooserRowFace(Button* row, bool chosen) {
  if (chosen) row->setInks(Ink::primary, Ink::primary, Ink::onPrimary);
  else row->setInks(Ink::cardFill, Ink::primary, Ink::selection);
}

// A scrolling list on a transparent ground, its rows in one column.
QScrollArea* _typeChooserList(QWidget* parent, const QString& key, QVBoxLayout** column) {
  // The caller gets the scroll area back and the row layout through `column`. Both are kept, since
  // `_build` empties and refills that layout while the scroll area stays.
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(key);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* rows = new QWidget(scroll);
  rows->setObjectName(key + "Rows");
  KitStyle::frame(rows, {.fill = std::nullopt});
  scroll->viewport()->setAutoFillBackground(false);
  *column = new QVBoxLayout(rows);
  (*column)->setContentsMargins(0, 0, 0, 0);
  (*column)->setSpacing(0);
  // The scroll area takes ownership of `rows`. The layout is installed before this call, as Qt
  // requires for the content of a scroll area.
  scroll->setWidget(rows);
  return scroll;
}

// Takes the rows out of the column, leaving it empty.
void _clearTypeChooserRows(QVBoxLayout* column, QList<Button*>* rows) {
  // `takeAt` hands over the layout item, so it is deleted here, but not the widget in it. The
  // closing stretch is an item without a widget.
  while (QLayoutItem* item = column->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // `deleteLater` waits for the event loop, so the old row is hidden at once; otherwise it
      // could still show among the new ones. The delay also lets a row finish an event it is
      // handling.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // The list holds bare pointers, and `_select` walks through it; left filled, it would lead to
  // deleted buttons.
  rows->clear();
}

// Opens a chooser on the navigator of `context`; its text, or nothing.
QCoro::Task<std::optional<QString>> _showTypeChooser(QWidget* context, QWidget* chooser, QString name) {
  Navigator* navigator = Navigator::of(context);
  if (!navigator) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) {
    // The chooser came without a parent, so with no navigator to take it over it has to be deleted
    // here.
    delete chooser;
    co_return std::nullopt;
  }
  chooser->setParent(navigator);
  const QVariant answer = co_await navigator->showDialog(chooser, DialogOptions().named(name));
  // An invalid QVariant means closed without an answer. A valid one holding an empty text passes
  // this test and comes back as "", not as nothing.
  if (!answer.isValid()) co_return std::nullopt;
  co_return answer.toString();
}

// The dialog's width on this screen with that much room on either side.
int _typeChooserWidth(int sideSpace) {
  // Adding 0.5 before the cast rounds a positive width to the nearest whole number. If `sp` leaves
  // values unchanged, a screen 1920 wide with 680 on either side gives 1920 - 1360 = 560; at 1280
  // the result would be -80, and the floor of 200 applies.
  return std::max(200, int(ScreenUtil::screenWidth() - 2 * sp(sideSpace) + 0.5));
}
}  // namespace

// ---- order types ----

OrderTypesView::OrderTypesView(Options o, QWidget* parent)
    : DialogCard({.key = "OrderTypesView",
                  .titleLook = TitleLook::band,
                  .title = i18n("orderType"),
                  .titleHeight = 40,
                  .titleFontSize = 16,
                  .radius = spi(o.radius),
                  .width = _typeChooserWidth(o.sideSpace)},
                 parent),
      _o(std::move(o)) {
  // The base class read `o.radius` and `o.sideSpace` before the members were initialised. From
  // here on `o` has been moved from, so the options are to be read from `_o`.
  _scroll = _typeChooserList(this, "OrderTypesList", &_rowsLayout);
  auto* listBox = new QVBoxLayout;
  listBox->setContentsMargins(25, 25, 25, 25);
  listBox->addWidget(_scroll);
  body()->addLayout(listBox);
  body()->addWidget(new Button({.key = "OrderTypesOkButton",
                                .height = 70,
                                .width = 200,
                                .onPressed =
                                    [this] {
                                      if (!_selectedType.isEmpty()) closeDialog(this, _selectedType);
                                    },
                                .radius = 8,
                                .text = "OK",
                                .fontSize = 20,
                                .margin = QMargins(10, 10, 10, 10),
                                .backgroundInk = Ink::primary},
                               this),
                    0, Qt::AlignHCenter);
  _build();
  // Theme changes are left out of what is followed; the rows get their colours as ink roles, not
  // as colour values. The store data is followed because it decides how a row's type is worded.
  ScreenWatch::follow(this, {.holders = {DataService::providerName}, .theme = false}, [this] { _build(); });
}

namespace {
// Built outside the coroutines: an option record made inside a coroutine's body is not to be
// trusted with the compiler in use (its list was released twice).
QWidget* _newOrderTypesView(const QStringList& orderTypes, int radius) {
  // The stored mode is read at each opening, so the width follows the mode in force then.
  return new OrderTypesView(
      {.orderTypes = orderTypes, .radius = radius, .sideSpace = OrderTypesView::sideSpaceFor(LocalStorage::posMode())});
}
QWidget* _newTableTypesView(const QStringList& tableTypes) { return new TableTypesView({.tableTypes = tableTypes}); }
}  // namespace

QCoro::Task<std::optional<QString>> OrderTypesView::show(QWidget* context, QStringList orderTypes, int radius) {
  QWidget* view = _newOrderTypesView(orderTypes, radius);
  co_return co_await _showTypeChooser(context, view, "OrderTypesView");
}

bool OrderTypesView::hasDineIn() { return AppWideProviders::firstSectionId("dinein").has_value(); }

// Title, radius and width are set again as well, because they depend on the language or the scale.
// `_selectedType` is not touched, and each new row is compared with it to get its colours back.
void OrderTypesView::_build() {
  setTitle(i18n("orderType"));
  setRadius(spi(_o.radius));
  setFixedWidth(_typeChooserWidth(_o.sideSpace));
  _clearTypeChooserRows(_rowsLayout, &_rows);
  // Worked out once for all rows of this drawing.
  const bool dineIn = hasDineIn();
  for (const QString& type : _o.orderTypes) {
    auto* row = new Button({.key = "OrderTypeButton_" + type,
                            .height = 50,
                            .onPressed = [this, type] { _select(type); },
                            .radius = 8,
                            .text = OrderConstants::translateOrderType(type, dineIn),
                            .fontSize = 16,
                            .margin = QMargins(0, 4, 0, 4)},
                           _scroll->widget());
    // The button shows a translated text, so the untranslated type is kept as a property for
    // `_select` to compare.
    row->setProperty("orderType", type);
    _typeChooserRowFace(row, type == _selectedType);
    _rowsLayout->addWidget(row);
    _rows << row;
  }
  // Takes up the spare height when the rows are shorter than the list, which keeps them together
  // at the top.
  _rowsLayout->addStretch(1);
  // A row takes 58: 50 for the button and 4 above and below. Four types give 232; one type is
  // raised from 58 to 100, and seven are cut from 406 to 360 and scroll.
  _scroll->setFixedHeight(std::clamp(int(_o.orderTypes.size()) * 58, 100, 360));
  updateGeometry();
}

// Goes through all rows, so the row chosen before loses its fill in the same pass. Equal types in
// the list would be filled together.
void OrderTypesView::_select(const QString& type) {
  _selectedType = type;
  for (Button* row : _rows) _typeChooserRowFace(row, row->property("orderType").toString() == type);
}

// The width is the one fixed by `_build`; only the height is left to the card's own layout.
QSize OrderTypesView::sizeHint() const { return {width(), DialogCard::sizeHint().height()}; }

// ---- table types ----

QCoro::Task<std::optional<QString>> TableTypesView::show(QWidget* context, QStringList tableTypes) {
  QWidget* view = _newTableTypesView(tableTypes);
  co_return co_await _showTypeChooser(context, view, "TableTypesView");
}

// Changes the first character alone: "bar table" becomes "Bar table" and "VIP" stays as it is. It
// serves display only; the type handed back keeps its spelling.
QString TableTypesView::sentenceCase(const QString& text) {
  if (text.isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1);
}

TableTypesView::TableTypesView(Options o, QWidget* parent)
    : DialogCard({.key = "EnterTypeDialog",
                  .titleLook = TitleLook::band,
                  .title = i18n("editFloor.enterType"),
                  .titleHeight = hi(120),
                  .titleFontSize = spi(40),
                  .radius = spi(5),
                  .width = _typeChooserWidth(o.sideSpace)},
                 parent),
      _o(std::move(o)) {
  _scroll = _typeChooserList(this, "EnterTypeListView", &_rowsLayout);
  body()->addWidget(_scroll);
  _build();
  ScreenWatch::follow(this, {.theme = false}, [this] { _build(); });
}

// Every length here is in design units, so a new design scale lays the whole view out anew.
void TableTypesView::_build() {
  setTitle(i18n("editFloor.enterType"));
  setTitleMetrics(hi(120), spi(40));
  setRadius(spi(5));
  setFixedWidth(_typeChooserWidth(_o.sideSpace));
  const int around = spi(50);
  body()->setContentsMargins(around, around, around, around);
  body()->setSpacing(around);
  // The kit button takes its text size when made: OK is made anew at each scale.
  delete _ok;
  _ok = new Button({.key = "EnterTypeOkButton",
                    .height = hi(120),
                    .onPressed = [this] { closeDialog(this, _selectedType); },
                    .radius = 8,
                    .text = "OK",
                    .fontSize = spi(40),
                    .backgroundInk = Ink::primary},
                   this);
  body()->addWidget(_ok);
  _clearTypeChooserRows(_rowsLayout, &_rows);
  for (const QString& type : _o.tableTypes) {
    auto* row = new Button({.key = "EnterTypeButton",
                            .height = hi(120),
                            .onPressed = [this, type] { _select(type); },
                            .radius = 8,
                            .text = sentenceCase(type),
                            .fontSize = spi(40),
                            .margin = QMargins(0, spi(10), 0, spi(10))},
                           _scroll->widget());
    // The label is capitalised, so the type as given is kept here for the comparison in `_select`.
    row->setProperty("tableType", type);
    _typeChooserRowFace(row, type == _selectedType);
    _rowsLayout->addWidget(row);
    _rows << row;
  }
  _rowsLayout->addStretch(1);
  // The margins above and below a row count too. If the scale leaves lengths unchanged, a row
  // takes 120 + 2 * 10 = 140: three types need 420, one is raised to 200, and five are cut from
  // 700 to 500 and scroll.
  const int rowHeight = hi(120) + 2 * spi(10);
  _scroll->setFixedHeight(std::clamp(int(_o.tableTypes.size()) * rowHeight, hi(200), hi(500)));
  updateGeometry();
}

void TableTypesView::_select(const QString& type) {
  _selectedType = type;
  for (Button* row : _rows) _typeChooserRowFace(row, row->property("tableType").toString() == type);
}

QSize TableTypesView::sizeHint() const { return {width(), DialogCard::sizeHint().height()}; }


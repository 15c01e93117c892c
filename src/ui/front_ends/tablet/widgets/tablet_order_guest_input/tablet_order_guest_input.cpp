/*
 * Shows a party-size picker as a grid of tiles and wraps it in a dialog that answers with the
 * chosen number. A tile tap stores the count, tells the caller and then rebuilds the child
 * widgets, so the picture depends on _count and _listOpen alone. The dialog keeps its own copy of
 * the count through the change callback and closes with it on confirm; sizeOf reads that result
 * back as a number.
 */
#include "ui/front_ends/tablet/widgets/tablet_order_guest_input/tablet_order_guest_input.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"

namespace tablet {
namespace {

constexpr int kColumns = 4;
constexpr int kTile = 100;

Button* _tile(QWidget* parent, const QString& key, const QString& text, bool chosen, std::function<void()> onPressed) {
  Button::Options o;
  o.key = key;
  o.text = text;
  o.width = wi(kTile);
  o.height = wi(kTile);
  o.radius = ri(12);
  o.elevation = 0;
  o.fontSize = spi(30);
  o.fontWeight = QFont::Bold;
  o.backgroundInk = chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill;
  o.borderInk = chosen ? KitStyle::Ink::primary : KitStyle::Ink::text;
  o.textInk = chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::text;
  o.onPressed = std::move(onPressed);
  return new Button(o, parent);
}

}  // namespace

TabletOrderGuestInput::TabletOrderGuestInput(int guestCount, std::function<void(int)> onChanged,
                                             std::function<void()> onConfirm, QWidget* parent)
    : QWidget(parent), _count(guestCount), _onChanged(std::move(onChanged)), _onConfirm(std::move(onConfirm)) {
  setObjectName("TabletOrderGuestInput");
  KitStyle::cardFill(this);
  setAutoFillBackground(true);
  setFixedWidth(wi(530));
  _build();
}

// Does not redraw: both callers set _listOpen before and call _build after, since the tiles take
// their colours when they are made.
void TabletOrderGuestInput::_set(int count) {
  _count = count;
  if (_onChanged) _onChanged(count);
}

void TabletOrderGuestInput::onClick(int count) {
  if (count < 1 || count > kMaxGuests) return;
  _listOpen = false;
  _set(count);
  _build();
}

// Choosing 12 happens on closing the list as well as on opening it: with 14 chosen, a tap reopens
// the list and puts the count back to 12.
void TabletOrderGuestInput::on12() {
  _listOpen = !_listOpen;
  _set(12);
  _build();
}

void TabletOrderGuestInput::_build() {
  // A widget holds one layout at a time, so the old one goes before the new column is installed;
  // on the first build there is none and the delete does nothing.
  delete layout();
  // Deleting a layout leaves its widgets alive, so they are removed here. Direct children are
  // enough, because each one deletes its own descendants; a recursive search would list widgets
  // that are already gone by their turn.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(30), hi(40), wi(30), hi(40));
  column->setSpacing(hi(30));
  auto* hint = new QLabel(say("tabletOrder.vqMembershipPage.partyHint", "How many guests are in your party?"), this);
  hint->setObjectName("TabletOrderGuestInputHint");
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignCenter);
  hint->setFont(KitStyle::boldFont(theme, spi(26)));
  KitStyle::inkText(hint, KitStyle::Ink::primary);
  column->addWidget(hint);

  _tiles = new QWidget(this);
  auto* grid = new QGridLayout(_tiles);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(wi(18));
  grid->setVerticalSpacing(wi(18));
  // Row and column count from n - 1: tile 7 gives 6 / 4 = 1 and 6 % 4 = 2, and tile 11 lands at
  // row 2, column 2, which leaves the last cell for the twelfth tile.
  for (int n = 1; n <= 11; ++n) {
    grid->addWidget(_tile(_tiles, QStringLiteral("TabletOrderGuestInputTile-%1").arg(n), QString::number(n), _count == n,
                          [this, n] { onClick(n); }),
                    (n - 1) / kColumns, (n - 1) % kColumns);
  }
  const bool many = _count >= 12;
  auto* twelve = _tile(_tiles, QStringLiteral("TabletOrderGuestInputTile-12+"),
                       many ? QString::number(_count) : QStringLiteral("12+"), many, [this] { on12(); });
  grid->addWidget(twelve, 2, 3);
  column->addWidget(_tiles, 0, Qt::AlignHCenter);
  column->addStretch(1);

  auto* confirm = new PrimaryColorButton({.key = QStringLiteral("TabletOrderGuestInputConfirm"),
                                          .text = say("tabletOrder.vqMembershipPage.confirm", "Confirm"),
                                          .fontSize = spi(24),
                                          .width = wi(400),
                                          .height = hi(70),
                                          .onPressed = [this] {
                                            if (_count > 0 && _onConfirm) _onConfirm();
                                          },
                                          .disabled = _count == 0},
                                         this);
  column->addWidget(confirm, 0, Qt::AlignHCenter);

  if (_listOpen) {
    // The list hangs below the "12+" tile, over whatever is under it.
    auto* list = new QWidget(this);
    list->setObjectName("TabletOrderGuestInputList");
    KitStyle::cardFill(list);
    list->setAutoFillBackground(true);
    KitStyle::shadow(list, 12, {0, 3});
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(wi(4));
    for (int n = 12; n <= kMaxGuests; ++n)
      rows->addWidget(_tile(list, QStringLiteral("TabletOrderGuestInputList-%1").arg(n), QString::number(n), _count == n,
                            [this, n] { onClick(n); }));
    // Geometry is normally worked out later, by the event loop. Both layouts are run now, outer
    // first, so that mapTo below sees the tile's final place.
    layout()->activate();
    _tiles->layout()->activate();
    list->adjustSize();
    const QPoint below = twelve->mapTo(this, QPoint(0, twelve->height() + wi(4)));
    list->move(below);
    list->raise();
    // The list is in no layout, so nothing else shows it when it is added to a widget already on
    // screen.
    list->show();
  }
}

UpdateNumOfGuest::UpdateNumOfGuest(QWidget* parent)
    : DialogCard({.key = QStringLiteral("UpdateNumOfGuest"),
                  .titleLook = TitleLook::plain,
                  .titleHeight = hi(60),
                  .onClose = [this] { closeDialog(this, QVariant()); },
                  .radius = ri(16),
                  .fill = {},
                  .width = wi(530)},
                 parent) {
  auto* input = new TabletOrderGuestInput(
      0, [this](int n) { _count = n; }, [this] { closeDialog(this, _count); }, this);
  input->setFixedHeight(int(ScreenUtil::screenHeight()) - hi(188) - hi(60));
  body()->addWidget(input);
}

// The type is tested before the value, so a string such as "4" is refused instead of converted, as
// is the invalid value of a closed dialog.
std::optional<int> UpdateNumOfGuest::sizeOf(const QVariant& result) {
  if (result.typeId() != QMetaType::Int) return std::nullopt;
  const int n = result.toInt();
  if (n < 1 || n > TabletOrderGuestInput::kMaxGuests) return std::nullopt;
  return n;
}

}  // namespace tablet

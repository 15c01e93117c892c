/*
 * Builds the left column of menus and categories and the item grid beside it from the state of the
 * menu page. Each constructor reads that state once, so the selection, the expanded rows and the
 * items on show are those of the moment the widget was made; only the chevron follows a moving
 * value afterwards. Taps change nothing here: they go back to the page with the category or the
 * menu index. Texts take the language that is current during construction, and category pictures
 * arrive later through a spawned task.
 */
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_lists.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScroller>
#include <QUrl>
#include <QVBoxLayout>

#include "local_storage/item_name_util.h"
#include "models/menu/menu_category.h"
#include "providers/language/language_code.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_item_card.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/clock_tween.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/growing_rows.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"

namespace tablet {
namespace {

// Falls back to language 1 when the provider can't be read, so building a row never fails for want
// of a language.
qint64 _listsLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// The arrow of a menu row: a chevron pointing right, turned a quarter while the row is open; the
// turn follows the page's moving value for the row.
class ListsChevron : public QWidget {
 public:
  // Without a turn the chevron stays at angle 0 and no signal is connected. The "angle" property
  // mirrors the painted angle and is renewed with every step of the turn.
  ListsChevron(ClockTween* turn, QWidget* parent) : QWidget(parent), _turn(turn) {
    setObjectName("VQTabletOrderMenuPageMenuArrow");
    setFixedSize(wi(40), hi(40));
    // The arrow lies on the row's button; letting the mouse through makes a tap on it count as a
    // tap on the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("angle", angle());
    if (turn)
      connect(turn, &ClockTween::valueChanged, this, [this] {
        setProperty("angle", angle());
        update();
      });
  }
  double angle() const { return _turn ? _turn->value() : 0; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle first, so the rotation turns the arrow about its own centre.
    // At 90 degrees the tip (s / 3, 0) lands at (0, s / 3), which is below the centre because y
    // grows downwards.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle());
    const double s = spi(25) / 2.0;
    QPen pen(KitStyle::ink(KitStyle::Ink::primary), std::max(2.0, s / 4), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({QPointF(-s / 3, -s * 0.6), QPointF(s / 3, 0), QPointF(-s / 3, s * 0.6)}));
  }

 private:
  // Becomes null by itself when the tween is deleted; angle() then reads 0 instead of following a
  // dangling pointer.
  QPointer<ClockTween> _turn;
};

}  // namespace

// --- VQTabletOrderMenuPageCategory ---

VQTabletOrderMenuPageCategory::VQTabletOrderMenuPageCategory(VQTabletOrderMenuPage* page, MenuMenuCategory category,
                                                             int menuIndex, QWidget* parent)
    : QPushButton(parent), _page(page), _category(std::move(category)), _menuIndex(menuIndex) {
  setObjectName(QStringLiteral("VQTabletOrderMenuPageCategory_%1").arg(_category.menuCategoryID.value_or(0)));
  // The first test matters for a category without an id, which would otherwise compare equal to an
  // absent selection.
  _selected = page->selectedCategoryId() && page->selectedCategoryId() == _category.menuCategoryID;
  setProperty("selected", _selected);
  setFixedSize(wi(VQTabletOrderMenuPage::kColumnWidth), hi(75));
  KitStyle::flatButton(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(16), 0, wi(8), 0);
  row->setSpacing(wi(10));
  auto* box = new QLabel(this);
  box->setObjectName("VQTabletOrderMenuPageCategoryImage");
  box->setFixedSize(wi(49), hi(39.2));
  box->setAlignment(Qt::AlignCenter);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A category without a picture keeps an empty, clear box; one with a picture shows it on white.
  const QString url = _category.menuCategory ? _category.menuCategory->imageUrl.value_or(QString()) : QString();
  if (!url.isEmpty()) {
    KitStyle::cardFill(box);
    const QUrl address(url);
    // A relative path can be a valid QUrl yet has no scheme, so it isn't fetched and the box stays
    // plain white.
    if (address.isValid() && !address.scheme().isEmpty()) {
      QPointer<QLabel> shown(box);
      // The label and address are passed as parameters, not captured: a coroutine keeps copies of
      // its parameters in its frame, while the lambda object and its captures end with this
      // statement.
      spawn([](QPointer<QLabel> target, QUrl at) -> QCoro::Task<> {
        const QImage picture = co_await MenuItemImageManagerUtils::instance().getImage(at);
        // The row may have been rebuilt while the picture was loading, so the label is tested
        // again after the wait.
        if (!target || picture.isNull()) co_return;
        target->setPixmap(QPixmap::fromImage(
            picture.scaled(target->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
      }(shown, address), box);
    }
  }
  row->addWidget(box);
  const QString name = _category.menuCategory && _category.menuCategory->nameList
                           ? ItemNameUtil::languageChange(*_category.menuCategory->nameList, _listsLanguage())
                           : QString();
  auto* label = new QLabel(name, this);
  label->setObjectName("VQTabletOrderMenuPageCategoryName");
  label->setFont(KitStyle::font(ThemeScope::current(), spi(18)));
  label->setFixedWidth(wi(208));
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(label, _selected ? KitStyle::Ink::onPrimary : KitStyle::Ink::text);
  row->addWidget(label);
  row->addStretch(1);
  connect(this, &QPushButton::clicked, this, [this] { categoryOnSelected(); });
}

void VQTabletOrderMenuPageCategory::categoryOnSelected() { _page->onSelectMenuCategory(_category, _menuIndex); }

// Paints the whole row without the base class, so the button shows no pressed look of its own. The
// last pixel row is the divider, drawn after the fill so that it stays visible on a selected row
// too.
void VQTabletOrderMenuPageCategory::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), KitStyle::ink(_selected ? KitStyle::Ink::primary : KitStyle::Ink::cardFill));
  p.fillRect(QRect(0, height() - 1, width(), 1), KitStyle::ink(KitStyle::Ink::divider));
}

// --- VQTabletOrderMenuPageMenu ---

VQTabletOrderMenuPageMenu::VQTabletOrderMenuPageMenu(VQTabletOrderMenuPage* page, int index, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("VQTabletOrderMenuPageMenu_%1").arg(index));
  const bool expanded = page->isExpanded(index);
  // isExpanded() reads this property back, so it tells how the row was built, not what the page
  // holds now.
  setProperty("expanded", expanded);
  // The index must lie within the page's menus and the entry must not be null; neither is tested
  // here.
  const Menu& menu = *page->menus().at(index);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* head = new QPushButton(this);
  head->setObjectName("VQTabletOrderMenuPageMenuRow");
  KitStyle::flatButton(head);
  head->setFixedSize(wi(VQTabletOrderMenuPage::kColumnWidth), hi(80));
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(wi(24), 0, wi(16), 0);
  auto* name = new QLabel(ItemNameUtil::languageChange(menu.nameList, _listsLanguage()), head);
  name->setObjectName("VQTabletOrderMenuPageMenuName");
  name->setFont(KitStyle::boldFont(ThemeScope::current(), spi(18)));
  name->setWordWrap(true);
  name->setFixedWidth(wi(206));
  // Limits the name to the height of two text lines, so that a long one can't outgrow the fixed
  // row.
  name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2);
  name->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(name, KitStyle::Ink::primary);
  row->addWidget(name);
  row->addStretch(1);
  row->addWidget(new ListsChevron(page->chevronTurn(index), head));
  // With the page as context the connection ends when either the button or the page is destroyed.
  connect(head, &QPushButton::clicked, page, [page, index] { page->menusOnSelected(index); });
  column->addWidget(head);
  column->addWidget(KitStyle::divider(Qt::Horizontal, this));
  if (expanded)
    for (const MenuMenuCategory& category : VqMenuRules::visibleCategories(menu))
      column->addWidget(new VQTabletOrderMenuPageCategory(page, category, index, this));
}

bool VQTabletOrderMenuPageMenu::isExpanded() const { return property("expanded").toBool(); }

// --- VQTabletOrderMenuPageMenus ---

VQTabletOrderMenuPageMenus::VQTabletOrderMenuPageMenus(VQTabletOrderMenuPage* page, QWidget* parent)
    : QScrollArea(parent) {
  setObjectName("VQTabletOrderMenuPageMenus");
  setFixedWidth(wi(VQTabletOrderMenuPage::kColumnWidth));
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  KitStyle::filledScroll(this, KitStyle::Ink::cardFill);
  QScroller::grabGesture(viewport(), QScroller::TouchGesture);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Also taken with no menu at all. The categories then carry menu index 0, the index of the
  // single menu.
  if (page->menus().size() <= 1) {
    column->addWidget(KitStyle::divider(Qt::Horizontal, box));
    for (const MenuMenuCategory& category : page->categories())
      column->addWidget(new VQTabletOrderMenuPageCategory(page, category, 0, box));
  } else {
    for (int i = 0; i < page->menus().size(); ++i) column->addWidget(new VQTabletOrderMenuPageMenu(page, i, box));
  }
  // The box is stretched to the viewport's height; this takes up the spare room so the rows stay
  // together at the top.
  column->addStretch(1);
  setWidget(box);
}

// --- VQTabletOrderMenuPageMenuItems ---

double VQTabletOrderMenuPageMenuItems::gridWidth() {
  // Dividing by the scale turns pixels into design units: 1600 pixels at a scale of 1.25 are 1280
  // units. The 96 are the two side margins of 48 set in the constructor, and the lower bound of
  // the divisor prevents a division by zero.
  return ScreenUtil::screenWidth() / std::max(ScreenUtil::scaleWidth(), 1e-6) - VQTabletOrderMenuPage::kColumnWidth - 96;
}

VQTabletOrderMenuPageMenuItems::VQTabletOrderMenuPageMenuItems(VQTabletOrderMenuPage* page, QWidget* parent)
    : QScrollArea(parent) {
  setObjectName("VQTabletOrderMenuPageMenuItems");
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // a touch screen scrolls by dragging
  QScroller::grabGesture(viewport(), QScroller::TouchGesture);
  setFrameShape(QFrame::NoFrame);
  KitStyle::clearScroll(this);
  const double W = gridWidth();
  const bool feature = page->isFeature();
  const qint64 menuId = page->shownMenuId();
  const QList<MenuMenuItem::Ptr>& items = page->items();
  const bool recommend = page->showsRecommendation();

  auto* box = new QWidget;
  box->setObjectName("VQTabletOrderMenuPageMenuItemsBox");
  auto* column = new QVBoxLayout(box);
  // On a feature category the title, 48 high, takes the place of the top margin.
  column->setContentsMargins(wi(48), feature ? 0 : hi(48), wi(48), hi(48));
  column->setSpacing(0);
  if (feature) {
    auto* tip = new QLabel(say("tabletOrder.menuPage.featureTopTip", "Chef's featured dishes"), box);
    tip->setObjectName("VQTabletOrderMenuPageFeatureTopTip");
    tip->setAlignment(Qt::AlignCenter);
    tip->setFixedHeight(hi(48));
    qint64 language = 1;
    try {
      language = LanguageCode::read()->state();
    } catch (const std::exception&) {
    }
    tip->setFont(KitStyle::boldFont(ThemeScope::current(), spi(language == 1 ? 21 : 16)));
    KitStyle::inkText(tip, KitStyle::Ink::primary);
    column->addWidget(tip);
  }
  qsizetype next = 0;
  if (recommend) {
    // Takes the first item, so the page may ask for a recommendation only while it has items.
    column->addWidget(new VQTabletOrderMenuPageRecommendation(wi(W), menuId, items.first(), box));
    column->addSpacing(hi(16));
    next = 1;
  }
  // The rows: a first row of two wide cards, then rows of two wide (a feature category) or three
  // narrow cards; each row's cards are made once the row comes into sight.
  struct Row {
    QList<MenuMenuItem::Ptr> entries;
    // Decides the card width, the picture ratio and the name size of the row together.
    bool wide;
  };
  QList<Row> plan;
  // mid() returns fewer entries near the end. Nine items with a recommendation leave eight: two in
  // the first row, then two rows of three, or three rows of two on a feature category.
  const QList<MenuMenuItem::Ptr> first = items.mid(next, 2);
  if (!first.isEmpty()) plan << Row{first, true};
  next += first.size();
  for (const auto& piece : VqMenuRules::chunk(items.mid(next), feature ? 2 : 3)) plan << Row{piece, feature};
  // The ids are recorded for the whole plan now, so rows() is complete before any card exists. An
  // item without an id counts as 0.
  for (const Row& row : plan) {
    QList<qint64> ids;
    for (const MenuMenuItem::Ptr& entry : row.entries) ids << entry->menuItemId.value_or(0);
    _rows << ids;
  }
  // Under the first row (made or not) the same gap as under every row.
  if (plan.isEmpty()) column->addSpacing(hi(16));
  // Must stay the last entry of the column, because the rows made later are inserted just before
  // it.
  column->addStretch(1);
  setWidget(box);
  // The callback keeps its own copy of the plan, since it runs after this constructor has
  // returned. It adds each row at the end, so the order of the calls is the order on screen.
  new GrowingRows(this, int(plan.size()), [box, column, plan, menuId, W](int index) {
    const Row& row = plan.at(index);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(wi(16));
    // The gaps of 16 come off before dividing: one between two cards, two between three. With W =
    // 800 a wide card gets 392 units and a narrow one 256.
    const int width = row.wide ? wi((W - 16) / 2) : wi((W - 32) / 3);
    for (const MenuMenuItem::Ptr& entry : row.entries)
      line->addWidget(new VQTabletOrderMenuPageMenuItemCard(menuId, entry, width, row.wide ? kWideRatio : kNarrowRatio,
                                                            row.wide ? 20 : 18, box));
    // Keeps the cards of an incomplete row at the left instead of spreading them.
    line->addStretch(1);
    // Before the closing stretch: the row, then its gap.
    column->insertLayout(column->count() - 1, line);
    // The count has grown by the row just inserted, so this index lies behind it. With only the
    // stretch present, the row goes to 0, the gap to 1 and the stretch moves to 2.
    column->insertSpacing(column->count() - 1, hi(16));
  });
}

}  // namespace tablet

/*
 * Supplies the shared parts of the tablet settings tabs: a delayed unsaved-edits report, a switch
 * row, a leave-or-stay dialog, an about panel, a multi-select field and small layout builders. The
 * switch row leaves its value to its owner, while the multi-select changes its own selection first
 * and reports it afterwards. In the multi-select, toggle, remove and setSelected all go through
 * _changed, which puts the selection in order, rebuilds the chips and any open list, and then
 * calls back. Its open list and the barrier behind it are children of the window, so the field has
 * to take them down itself.
 */
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "hooks/use_keyboard_visible.h"
#include "platform/firebase_analytics_utils.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/spawn.h"

namespace tablet {

void UnsavedFlag::reportSoon(std::function<bool()> differs) {
  // Restarts the wait: edits at 0 ms and 60 ms give a single report at 160 ms, because the first
  // timer is cancelled here.
  _pending.cancel();
  // The closure holds a bare `this`, which is why the destructor has to cancel the pending timer.
  _pending = Clock::instance().singleShot(kDelayMs, _context, [this, differs = std::move(differs)] {
    if (_set) _set(differs());
  });
}

void UnsavedFlag::set(bool value) {
  // Cancelled before the callback runs, so a report that the callback itself schedules is not
  // lost.
  _pending.cancel();
  if (_set) _set(value);
}

SettingsPageToggleWidget::SettingsPageToggleWidget(QString key, QString label, bool value, std::function<void(bool)> onChanged,
                                                   std::optional<QString> hint, QWidget* parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)) {
  setObjectName(key + QStringLiteral("Row"));
  setFixedHeight(SettingsPageParts::rowHeight());
  setMaximumWidth(SettingsPageParts::rowWidth());
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(spi(48), 0, spi(48), 0);
  auto* text = new QLabel(label, this);
  text->setObjectName(key + QStringLiteral("Label"));
  text->setFont(KitStyle::font(ThemeScope::current(), spi(32)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  line->addWidget(text);
  if (hint) {
    line->addSpacing(spi(8));
    IconButton::Options info;
    info.key = key + QStringLiteral("Info");
    info.svgPath = QStringLiteral("assets/icons/info_outlined.svg");
    info.size = spi(32);
    info.ink = KitStyle::Ink::mutedText;
    const QString tip = *hint;
    // A press shows the hint for 3000 ms, since touch input has no hover to raise a tooltip.
    // `_info` is read at press time because it is assigned only after these options are built.
    info.onPressed = [this, tip] {
      if (_info) QToolTip::showText(_info->mapToGlobal(_info->rect().bottomLeft()), tip, _info, {}, 3000);
    };
    auto* icon = new IconButton(info, this);
    icon->setToolTip(tip);
    _info = icon;
    line->addWidget(icon);
  }
  line->addStretch(1);
  ToggleSwitch::Options o;
  o.key = key;
  o.value = value;
  // Gives 90 by 48, passed without the spi scaling used for the rest of the row.
  o.width = int(1.5 * 60);
  o.height = int(1.5 * 32);
  o.onChanged = [this](bool on) {
    // The owner decides: the switch goes back to the row's value until it is set.
    _switch->setValue(_value);
    // Called after the switch has gone back, so the owner may accept from inside the callback.
    // With `_value` false, a tap shows false again, the owner receives true, and its
    // setValue(true) makes the switch stay on.
    if (_onChanged) _onChanged(on);
  };
  _switch = new ToggleSwitch(o, this);
  line->addWidget(_switch);
}

void SettingsPageToggleWidget::setValue(bool value) {
  // `_value` has to follow the switch, because the next tap puts the switch back to whatever is
  // stored here.
  _value = value;
  _switch->setValue(value);
}

SettingsPageUnsavedAlert::SettingsPageUnsavedAlert(QWidget* parent)
    : DialogCard({.key = QStringLiteral("SettingsPageUnsavedAlert"),
                  .titleLook = TitleLook::none,
                  .radius = 5,
                  .fill = KitStyle::ink(KitStyle::Ink::cardFill),
                  .width = wi(776),
                  .padding = QMargins(20, 20, 20, 20)},
                 parent) {
  QVBoxLayout* column = body();
  auto* text = new QLabel(kText, this);
  text->setObjectName("SettingsPageUnsavedAlertText");
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(34)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  column->addWidget(text);
  column->addSpacing(hi(80));
  auto* buttons = new QHBoxLayout;
  // Of the 70 taken off, 40 is the card's padding and 30 is left for the gaps. At unit scale each
  // button is (776 - 70) / 2 = 353 wide.
  const int width = (wi(776) - 70) / 2;
  // Removes the route this dialog stands on, with the answer as its result, instead of popping
  // whatever is on top. Without a navigator or a route the press does nothing.
  auto close = [this](bool leave) {
    if (Navigator* nav = Navigator::of(this)) {
      if (Route* route = Navigator::routeOf(this)) nav->removeRoute(route, leave);
    }
  };
  PrimaryColorButton::Options cancel;
  cancel.key = QStringLiteral("SettingsPageUnsavedAlertCancel");
  cancel.text = QStringLiteral("CANCEL");
  cancel.fontSize = spi(25);
  cancel.width = width;
  cancel.height = 50;
  cancel.outlined = true;
  cancel.onPressed = [close] { close(false); };
  PrimaryColorButton::Options leave;
  leave.key = QStringLiteral("SettingsPageUnsavedAlertLeave");
  leave.text = QStringLiteral("LEAVE THIS PAGE");
  leave.fontSize = spi(25);
  leave.width = width;
  leave.height = 50;
  leave.onPressed = [close] { close(true); };
  buttons->addStretch(1);
  buttons->addWidget(new PrimaryColorButton(cancel, this));
  buttons->addStretch(1);
  buttons->addWidget(new PrimaryColorButton(leave, this));
  buttons->addStretch(1);
  column->addLayout(buttons);
}

SettingsPageAbout::SettingsPageAbout(QWidget* parent) : QWidget(parent) {
  setObjectName("SettingsPageAbout");
  // Logged on construction, so a page rebuild that makes the tab again logs it again.
  spawn(FirebaseAnalyticsUtils::logTab(QStringLiteral("AboutTab")), nullptr);
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  auto* title = new QLabel(QStringLiteral("BrelmPOS Self Order"), this);
  title->setObjectName("SettingsPageAboutTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(KitStyle::font(theme, spi(60), QFont::Medium));
  KitStyle::inkText(title, KitStyle::Ink::text);
  column->addWidget(title);
  auto* version = new QLabel(QStringLiteral("Version ") + QCoreApplication::applicationVersion(), this);
  version->setObjectName("SettingsPageAboutVersion");
  version->setAlignment(Qt::AlignCenter);
  version->setFont(KitStyle::font(theme, spi(48), QFont::Medium));
  KitStyle::inkText(version, KitStyle::Ink::primary);
  column->addWidget(version);
  column->addStretch(1);
}

// --- SettingsPageMultiSelect ---

namespace {

constexpr int kChipHeight = 70;    // design units of the height
constexpr int kChipGap = 10;
// Scaled by wi at the sides and by hi at the top and bottom, so the two margins can differ on
// screen.
constexpr int kFieldPadding = 12;
constexpr int kFieldWidth = 900;

// A selected entry in the field: its label and its clear mark on a light grey rounded face.
class SelectChip : public QWidget {
 public:
  // The chip never removes itself: its clear mark calls `onClear`, and the field then rebuilds its
  // chips from the new selection.
  SelectChip(const QString& key, const QString& label, const QString& value, std::function<void()> onClear, QWidget* parent)
      : QWidget(parent) {
    setObjectName(key + QStringLiteral("Chip_") + value);
    setFixedHeight(hi(kChipHeight));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(wi(20), 0, wi(8), 0);
    line->setSpacing(wi(8));
    auto* text = new QLabel(label, this);
    text->setObjectName(key + QStringLiteral("ChipLabel_") + value);
    text->setFont(KitStyle::font(ThemeScope::current(), spi(26)));
    KitStyle::inkText(text, KitStyle::Ink::text);
    line->addWidget(text);
    IconButton::Options clear;
    clear.key = key + QStringLiteral("ChipClear_") + value;
    clear.glyph = AppIcons::cancelRounded;
    // At unit scale the mark is 70 - 14 = 56 high, which leaves 7 above and below it in the chip.
    clear.size = hi(kChipHeight) - hi(14);
    clear.ink = KitStyle::Ink::mutedText;
    clear.onPressed = std::move(onClear);
    line->addWidget(new IconButton(clear, this));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    // Half the height turns the short ends into half circles: a chip 70 high gets a radius of 35.
    const qreal radius = height() / 2.0;
    face.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(face, KitStyle::ink(KitStyle::Ink::bandFill));
  }
};

}  // namespace

SettingsPageMultiSelect::SettingsPageMultiSelect(QString key, QList<Entry> entries, QList<QString> shown,
                                                 std::function<void(const QList<QString>&)> onChanged, QWidget* parent)
    : QWidget(parent), _key(std::move(key)), _entries(std::move(entries)), _onChanged(std::move(onChanged)) {
  setObjectName(_key);
  // Assigned directly rather than through _changed, which would call `onChanged` during
  // construction.
  _selected = _ordered(_entries, shown);
  // As wide as a row's control may be; its height follows the lines of chips.
  QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The width must be fixed before _makeChips, which wraps the chips at the current width().
  setFixedWidth(wi(kFieldWidth));
  _makeChips();
}

SettingsPageMultiSelect::~SettingsPageMultiSelect() {
  // The list and its barrier stand over the window, not inside the field.
  if (_list) _list->deleteLater();
  if (_barrier) _barrier->deleteLater();
}

void SettingsPageMultiSelect::setSelected(const QList<QString>& values) { _changed(values); }

// Appending at the end is enough, as _changed restores the order: with entries A, B, C and C
// selected, toggling A gives C, A and then A, C. A value that matches no entry drops out there
// too.
void SettingsPageMultiSelect::toggle(const QString& value) {
  QList<QString> values = _selected;
  if (values.contains(value)) values.removeAll(value);
  else values.append(value);
  _changed(values);
}

// The chips use this rather than toggle, so a second queued press for the same value cannot select
// it again.
void SettingsPageMultiSelect::remove(const QString& value) {
  QList<QString> values = _selected;
  values.removeAll(value);
  _changed(values);
}

QList<QString> SettingsPageMultiSelect::_ordered(const QList<Entry>& entries, const QList<QString>& values) {
  // In the entries' order, each value once.
  QList<QString> ordered;
  // Walking the entries, not the values, gives the order and drops unknown values: entries a, b,
  // b, c with values c, x, b give b, c.
  for (const Entry& e : entries)
    if (values.contains(e.value) && !ordered.contains(e.value)) ordered.append(e.value);
  return ordered;
}

// The one path for changes after construction. It does not compare with the old selection, so
// setting the same values again still rebuilds the chips and calls back.
void SettingsPageMultiSelect::_changed(QList<QString> values) {
  _selected = _ordered(_entries, values);
  _makeChips();
  if (_list) _fillList();
  // Last, so that the owner sees the selection, the chips and the open list already in agreement.
  if (_onChanged) _onChanged(_selected);
}

void SettingsPageMultiSelect::_makeChips() {
  for (QWidget* chip : _chips) {
    // deleteLater waits for the event loop, so the old chips are hidden now or they would show
    // among the new ones until then.
    chip->hide();
    chip->deleteLater();
  }
  _chips.clear();
  for (const Entry& e : _entries) {
    // Entries that share a value get a chip each, although `_selected` holds that value once;
    // clearing one of them removes both.
    if (!_selected.contains(e.value)) continue;
    // Queued: the chip goes with the change its own press asked for.
    auto* chip = new SelectChip(_key, e.label, e.value, [this, value = e.value] {
      // With the field as the context object, Qt drops the queued call if the field is destroyed
      // first.
      QMetaObject::invokeMethod(this, [this, value] { remove(value); }, Qt::QueuedConnection);
    }, this);
    // A child added to a parent that is already visible stays hidden until it is shown.
    chip->show();
    _chips.append(chip);
  }
  _arrange(width(), true);
  // Set anew on each rebuild, so the minimum grows with an added line of chips and falls again
  // when a line empties.
  setMinimumHeight(heightForWidth(width()));
  updateGeometry();
  update();
}

// Flows the chips from left to right; with `place` false it measures and moves nothing. At unit
// scale a width of 900 leaves room for 900 - 24 - 50 = 826. Chips 400, 400 and 300 wide put two on
// the first line (410 + 400 = 810) and wrap the third, so the height is 24 + 80 + 70 = 174.
// Without chips it is 94, one empty line.
int SettingsPageMultiSelect::_arrange(int width, bool place) const {
  const int pad = wi(kFieldPadding), gap = wi(kChipGap);
  const int room = std::max(1, width - 2 * pad - hi(50));  // the arrow at the right
  int x = 0, y = 0;
  const int line = hi(kChipHeight);
  for (QWidget* chip : _chips) {
    const int w = std::min(room, chip->sizeHint().width());
    // The `x > 0` test keeps a chip that is cut down to the full room from wrapping off a line
    // that is still empty.
    if (x > 0 && x + w > room) {
      x = 0;
      y += line + gap;
    }
    if (place) chip->setGeometry(pad + x, hi(kFieldPadding) + y, w, line);
    x += w + gap;
  }
  return 2 * hi(kFieldPadding) + y + line;
}

// Must not move the chips, because a layout may ask about widths it never applies.
int SettingsPageMultiSelect::heightForWidth(int width) const { return _arrange(width, false); }

QSize SettingsPageMultiSelect::sizeHint() const { return {wi(kFieldWidth), heightForWidth(wi(kFieldWidth))}; }

// Equal to the hint, so a layout that respects minimum sizes does not squeeze the chip lines.
QSize SettingsPageMultiSelect::minimumSizeHint() const { return sizeHint(); }

void SettingsPageMultiSelect::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _arrange(width(), true);
  // A new width may need another height.
  if (heightForWidth(width()) != height()) updateGeometry();
}

void SettingsPageMultiSelect::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  // The 1.5 wide pen reaches 0.75 to either side of the path, so an inset of 1 keeps the outline
  // inside the widget.
  outline.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
  p.fillPath(outline, KitStyle::ink(KitStyle::Ink::cardFill));
  p.setPen(QPen(KitStyle::ink(KitStyle::Ink::outline), 1.5));
  p.drawPath(outline);
  // The arrow at the right end.
  const int side = hi(40);
  const QPixmap arrow = IconProvider::instance().glyph(AppIcons::arrowDropDown, side, KitStyle::ink(KitStyle::Ink::primary),
                                                       devicePixelRatioF());
  // At unit scale and a width of 900 the arrow starts at 900 - 12 - 40 = 848, while the chips end
  // by 12 + 826 = 838, so they never meet.
  p.drawPixmap(QRect(width() - wi(kFieldPadding) - side, (height() - side) / 2, side, side), arrow);
}

// QWidget ignores a press by default and passes it to the parent; accepting it makes the release
// come to this field.
void SettingsPageMultiSelect::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SettingsPageMultiSelect::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // A finger that slides off the field before lifting changes nothing.
  if (rect().contains(event->position().toPoint())) isOpen() ? close() : open();
}

// Parents both parts to the window so that the field's own bounds do not clip them. The barrier is
// raised first and the list after it, which leaves the list on top and the rest of the window
// covered.
void SettingsPageMultiSelect::open() {
  if (_list) return;
  QWidget* top = window();
  auto* barrier = new QWidget(top);
  barrier->setObjectName(_key + QStringLiteral("Barrier"));
  barrier->setGeometry(top->rect());
  barrier->installEventFilter(this);
  barrier->show();
  barrier->raise();
  _barrier = barrier;
  auto* list = new QFrame(top);
  list->setObjectName(_key + QStringLiteral("List"));
  KitStyle::paintedFrame(list, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::popoverOutline, .radius = 12});
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, hi(6), 0, hi(6));
  column->setSpacing(0);
  _list = list;
  // Needs `_list` to be set already, since _fillList returns at once while it is null.
  _fillList();
  const QPoint below = mapTo(top, QPoint(0, height()));
  const int rows = int(_entries.size());
  // Takes the height of the rows, limited to what is left below the field but at least one row. At
  // unit scale three entries want 3 * 80 + 12 = 252; with 200 left under the field the list is 200
  // high.
  const int wanted = std::min(rows * hi(80) + hi(12), std::max(hi(80), top->height() - below.y()));
  list->setGeometry(below.x(), below.y(), width(), wanted);
  list->show();
  list->raise();
}

void SettingsPageMultiSelect::_fillList() {
  if (!_list) return;
  QLayout* column = _list->layout();
  // takeAt hands over the layout item but not its widget, so each is disposed of separately. The
  // closing stretch is an item without a widget.
  while (QLayoutItem* item = column->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  for (const Entry& e : _entries) {
    const bool on = _selected.contains(e.value);
    auto* row = new QPushButton(_list);
    row->setObjectName(_key + QStringLiteral("Entry_") + e.value);
    row->setFlat(true);
    row->setFocusPolicy(Qt::NoFocus);
    row->setProperty("checked", on);
    row->setFixedHeight(hi(80));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(wi(20), 0, wi(20), 0);
    auto* text = new QLabel(e.label, row);
    text->setFont(KitStyle::font(ThemeScope::current(), spi(28)));
    KitStyle::inkText(text, KitStyle::Ink::text);
    // Lets a tap on the label fall through to the button beneath it.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(text, 1);
    if (on) {
      auto* mark = new IconLabel(AppIcons::brelmMark, hi(40), KitStyle::ink(KitStyle::Ink::primary), row);
      mark->setObjectName(_key + QStringLiteral("EntryMark_") + e.value);
      mark->setAttribute(Qt::WA_TransparentForMouseEvents);
      line->addWidget(mark);
    }
    connect(row, &QPushButton::clicked, this, [this, value = e.value] {
      // Queued because toggle refills the list and so discards this very row, which must first
      // finish its clicked signal.
      QMetaObject::invokeMethod(this, [this, value] { toggle(value); }, Qt::QueuedConnection);
    });
    static_cast<QVBoxLayout*>(column)->addWidget(row);
  }
  // Keeps the rows packed at the top when the list is higher than they are.
  static_cast<QVBoxLayout*>(column)->addStretch(1);
}

void SettingsPageMultiSelect::close() {
  // Out of the window at once; deleted once the tap that closed them has ended.
  for (QWidget* part : {static_cast<QWidget*>(_list), static_cast<QWidget*>(_barrier)}) {
    if (!part) continue;
    // Detached as well as hidden, so a list opened again before the deletion does not share the
    // window with an old part of the same name.
    part->hide();
    part->setParent(nullptr);
    part->deleteLater();
  }
  // The QPointers would clear only on deletion; resetting them makes isOpen() false at once and
  // lets open() work again.
  _list = nullptr;
  _barrier = nullptr;
}

bool SettingsPageMultiSelect::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _barrier && event->type() == QEvent::MouseButtonRelease) {
    close();
    return true;
  }
  // The press is swallowed and the list closes on the release, so neither half of the closing tap
  // reaches the page below.
  if (watched == _barrier && event->type() == QEvent::MouseButtonPress) return true;
  return QWidget::eventFilter(watched, event);
}

namespace SettingsPageParts {

int rowWidth() { return wi(1448); }
int rowHeight() { return hi(138); }

QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(KitStyle::boldFont(ThemeScope::current(), spi(40)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  // The left margin equals that of the rows, which lines the heading up with their labels.
  label->setContentsMargins(spi(48), hi(20), 0, hi(10));
  return label;
}

QWidget* row(const QString& key, const QString& label, QWidget* control, QWidget* parent) {
  auto* r = new QWidget(parent);
  r->setObjectName(key + QStringLiteral("Row"));
  // A minimum rather than a fixed height, so a control such as the multi-select can make the row
  // grow.
  r->setMinimumHeight(rowHeight());
  r->setMaximumWidth(rowWidth());
  auto* line = new QHBoxLayout(r);
  line->setContentsMargins(spi(48), 0, spi(48), 0);
  auto* text = new QLabel(label, r);
  text->setObjectName(key + QStringLiteral("Label"));
  text->setFont(KitStyle::font(ThemeScope::current(), spi(32)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  line->addWidget(text, 1);
  if (control) {
    // The row takes ownership of the control; a null control leaves a row with just its label.
    control->setParent(r);
    line->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
  return r;
}

QWidget* saveBar(const QString& key, QWidget* parent, QPushButton** button) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(key + QStringLiteral("Bar"));
  auto* line = new QHBoxLayout(bar);
  line->setContentsMargins(0, hi(10), 0, 0);
  line->addStretch(1);
  PrimaryColorButton::Options save;
  save.key = key;
  save.text = QStringLiteral("Save");
  save.fontSize = spi(32);
  // Half of the content area beside the 600 wide tab rail, and never under 200: a screen 1920 wide
  // at unit scale gives (1920 - 600 - 60) / 2 = 630.
  save.width = std::max(200, (int(ScreenUtil::screenWidth()) - wi(600) - 60) / 2);
  save.height = hi(150);
  auto* b = new PrimaryColorButton(save, bar);
  line->addWidget(b);
  if (button) *button = b;
  // No Save bar while the on-screen keyboard is up: the keyboard's room goes to the fields.
  KeyboardVisibility* keyboard = useKeyboardVisible(parent);
  // The signal tells of later changes only, so a keyboard that is already up has to be handled
  // here. The bar is the connection's context, which ends the connection with it.
  if (keyboard->visible()) bar->hide();
  QObject::connect(keyboard, &KeyboardVisibility::changed, bar, [bar](bool visible) { bar->setVisible(!visible); });
  return bar;
}

}  // namespace SettingsPageParts
}  // namespace tablet

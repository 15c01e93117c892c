/*
 * These functions and classes run the popup in which a guest makes or edits one order line, a
 * request body kept in the shared OrderDetailRequest holder. An opener writes that body first and
 * then pushes the dialog, whose constructor turns the steps of the option rules into pages. Slides
 * send their taps through apply(), which lets the rules answer on a copy and writes back only an
 * accepted result. The footer is worked out from the page, the open combo steps and the line, and
 * onNext() and onPrevious() move by it. On the last page the guarded action validates the line
 * again, sends it and closes the dialog. The note dialog edits the same held line.
 */
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "hooks/use_keyboard_visible.h"
#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_slides.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/item_picture/item_picture.h"
#include "ui/front_ends/tablet/widgets/tags/tablet_order_tags.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

using options::StepKind;

// In design units, scaled by hi(). _slides() sets it as both minimum and maximum, so the dialog
// keeps its height from one slide to the next and longer content scrolls.
constexpr int kVqPageAreaHeight = 240;

// When the mode's holder cannot be read and throws, the note field is offered rather than
// withheld.
bool _vqPopupAllowNote() {
  try {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state().allowNote;
  } catch (const std::exception&) {
    return true;
  }
}

// A linear search in which the first match wins and null entries are skipped. Both ids must match,
// since one item can stand on several menus; the result is null when no entry fits.
std::shared_ptr<MenuMenuItem> _vqMenuBookEntry(qint64 menuId, qint64 menuItemId) {
  for (const auto& entry : LocalStorage::menuBookItems())
    if (entry && entry->menuId == menuId && entry->menuItemId == menuItemId) return entry;
  return nullptr;
}

// The rules of a guest's device for the item on its menu: the variants its menu offers (active or
// enabled prices), the groups guests may see.
std::shared_ptr<const options::OptionRules> _vqRules(const std::shared_ptr<const MenuItem>& item, qint64 menuId) {
  // Stays empty when the item has no id or the menu has no entry for it, so the rules are then
  // built without menu prices.
  QList<std::shared_ptr<MenuMenuItemPrice>> prices;
  if (item && item->id)
    if (const std::shared_ptr<MenuMenuItem> entry = LocalStorage::getMenuBookItem(menuId, *item->id)) prices = entry->prices;
  // The rules get their own copy of the MenuItem, while objects it holds by shared pointer remain
  // shared with the original. A null item is passed on as null, so callers that need steps check
  // the item themselves.
  return std::make_shared<const options::OptionRules>(
      item ? std::make_shared<MenuItem>(*item) : nullptr, prices,
      options::Policy{options::Policy::Groups::selfOrder, options::Policy::Variants::activeOrEnabled});
}

// The dialog goes to the navigator above the context widget, or to the dialog navigator when there
// is no context or none above it. With neither, the call returns without opening anything.
void _vqOpenPopup(QWidget* context, VQOptionsPopup::Inputs inputs) {
  Navigator* root = context ? Navigator::rootOf(context) : nullptr;
  if (!root) root = dialogNavigatorKey().currentNavigator();
  if (!root) return;
  // A popup without steps holds no picks that could be lost, so it may be dismissed. An edit never
  // may, and neither may a popup without an item, because nothingToChoose is then false.
  const bool nothingToChoose = inputs.menuItem && _vqRules(inputs.menuItem, inputs.menuId)->steps().isEmpty();
  const bool dismissible = nothingToChoose && !inputs.isEdit;
  root->pushDialog(new VQOptionsPopup(std::move(inputs)),
                   DialogOptions().named(VQOptionsPopup::kRouteName).dismissible(dismissible));
}

}  // namespace

// Open combo steps take precedence over the pages. With two combo steps, step 0 gives "next" and
// step 1 gives "add", even during an edit, because finishing them only returns to the page. With
// three pages and no combo open, pages 0 and 1 give "next" and page 2 gives "update" or "add". An
// item without pages goes straight to "update" or "add".
QString vqFooterKey(const VQOptionsFooter& f) {
  if (f.comboOpen)
    return f.comboStep != f.comboStepCount - 1 ? QStringLiteral("tabletOrder.menuPage.next")
                                               : QStringLiteral("tabletOrder.menuPage.add");
  if (f.pageCount > 0 && f.currentPage != f.pageCount - 1) return QStringLiteral("tabletOrder.menuPage.next");
  return f.isEdit ? QStringLiteral("tabletOrder.menuPage.update") : QStringLiteral("tabletOrder.menuPage.add");
}

// Only the step in view counts: an open combo step hides the state of the page beneath it. The
// check for zero pages must come before currentDone, which is false when there is no page and
// would otherwise disable an item with nothing to choose.
bool vqFooterDisabled(const VQOptionsFooter& f) {
  if (f.comboOpen) return !f.comboStepDone;
  if (f.pageCount == 0) return false;
  return !f.currentDone;
}

// An open combo item's steps always have a way back: on the first, the pick that opened them
// leaves, so a guest who opened the wrong item is never held in its steps.
bool vqFooterShowsPrevious(const VQOptionsFooter& f) { return f.currentPage > 0 || f.comboOpen; }

void openVQOptionsPopup(QWidget* context, const std::shared_ptr<const MenuItem>& item, qint64 menuId,
                        const QList<MenuItemTag>& tags) {
  if (!item || !item->id) return;
  const std::shared_ptr<const options::OptionRules> rules = _vqRules(item, menuId);
  // An item that needs a pick guests are not offered cannot be ordered here: nothing opens.
  if (!rules->orderable()) {
    qCWarning(lcUi) << "tablet: the item needs a choice guests are not offered:" << *item->id;
    LoadingWidget::showMessage(i18n(QStringLiteral("tabletOrder.error.itemNotOffered")), 3000, LoadingWidget::Position::center);
    return;
  }
  // The new line must be in the holder before the dialog is pushed, because the popup takes no
  // body of its own and reads this one when it builds. It replaces whatever line was held before.
  if (const auto holder = OrderDetailRequest::read()) {
    OrderDetailReqBody body = rules->newLine(menuId);
    body.seat = 0;
    holder->setState(body);
  }
  _vqOpenPopup(context, {.menuItem = item, .menuId = menuId, .tags = tags});
}

// Takes the tags from the item's entry on this menu. Without an entry the popup opens with no
// badges.
void openVQOptionsPopup(QWidget* context, const std::shared_ptr<const MenuItem>& item, qint64 menuId) {
  QList<MenuItemTag> tags;
  if (item && item->id) {
    if (const std::shared_ptr<MenuMenuItem> entry = LocalStorage::getMenuBookItem(menuId, *item->id)) tags = entry->tags;
  }
  openVQOptionsPopup(context, item, menuId, tags);
}

// Takes the menu id as text. Surrounding blanks are allowed, so " 12 " opens menu 12, while an
// empty text or "12a" fails to parse and opens nothing.
void openVQOptionsPopup(QWidget* context, const std::shared_ptr<const MenuItem>& item, const QString& menuId) {
  bool ok = false;
  const qint64 id = menuId.trimmed().toLongLong(&ok);
  if (!ok) {
    qCWarning(lcUi) << "tablet: the options popup got no menu id:" << menuId;
    return;
  }
  openVQOptionsPopup(context, item, id);
}

// Returns false, leaving the held line untouched, when the line has no id or menu id or when the
// menu book no longer has its item. True says that the line was loaded and handed to _vqOpenPopup,
// which can still find no navigator.
bool openVQOptionsPopupForLine(QWidget* context, const OrderDetail& line) {
  if (!line.menuID || !line.id) return false;
  const std::shared_ptr<MenuMenuItem> entry = _vqMenuBookEntry(*line.menuID, line.menuItemID);
  if (!entry || !entry->menuItem) return false;
  const qint64 menuId = entry->menuId.value_or(*line.menuID);
  // The line's own choices, read by the rules the popup edits them with.
  OrderDetailReqBody body = _vqRules(entry->menuItem, menuId)->fromLine(line);
  // Set before the body is copied into the inputs, so the held line and the loaded one start out
  // equal. The loaded copy stays as it is while the guest edits the held one, and _onAdd() passes
  // both to forSending().
  body.seat = 0;
  if (const auto holder = OrderDetailRequest::read()) holder->setState(body);
  _vqOpenPopup(context, {.menuItem = entry->menuItem,
                  .menuId = menuId,
                  .tags = {},
                  .orderDetailId = line.id,
                  .isEdit = true,
                  .loaded = body});
  return true;
}

// --- VQOptionsPopup ---

VQOptionsPopup::VQOptionsPopup(Inputs inputs, QWidget* parent) : PageBase(parent), _in(std::move(inputs)) {
  setObjectName("VQOptionsPopup");
  KitStyle::fill(this, KitStyle::Ink::dialogFill);
  setFixedWidth(wi(kDesignWidth));
  // Built before the pages, which are made from its steps. The same rules later answer the taps,
  // validate the line and prepare it for sending, so the slides and the checks agree.
  _rules = _vqRules(_in.menuItem, _in.menuId);
  if (_in.menuItem) {
    // One slide per step of the rules, with the group or section it shows.
    const QList<std::shared_ptr<ModifierGroup>> groups = _rules->offeredGroups(*_in.menuItem);
    for (const options::Step& step : _rules->steps()) {
      // The group or section is filled in by matching ids below. It stays null when none matches,
      // for instance when a step's group is not among the offered ones.
      VQOptionsPage page{step.kind, step, nullptr, nullptr};
      if (step.kind == StepKind::modifierGroup)
        for (const auto& g : groups)
          if (g->id == step.id) page.group = g;
      if (step.kind == StepKind::comboSection)
        for (const auto& section : _in.menuItem->comboSections)
          if (section && section->id.value_or(QString()) == step.sectionId) page.section = section;
      _pages << page;
    }
    if (_in.menuItem->id) _menuBookItem = LocalStorage::getMenuBookItem(_in.menuId, *_in.menuItem->id);
  }
  // The one path by which the line is sent. While it runs, setBody(), apply(), onNext(),
  // onPrevious() and onClose() all turn back, so the line and the page stay as they were when
  // sending began.
  _add = new GuardedAction(this, {.name = QStringLiteral("VQOptionsPopupAdd"),
                                  .work = [this](GuardedRun& run) { return _onAdd(run); },
                                  .failureWords = [] { return i18n(QStringLiteral("tabletOrder.error.itemNotAdded")); }});
  shows({OrderDetailRequest::providerName, AppWideProviders::tabletOrderMode});
  connect(useKeyboardVisible(this), &KeyboardVisibility::heightChanged, this, [this] { _followKeyboard(); });
}

VQOptionsPopup::~VQOptionsPopup() = default;

// Gives a copy of the held line, so a change to it has no effect until it is written back. A
// missing holder and one that throws on reading both give nullopt.
std::optional<OrderDetailReqBody> VQOptionsPopup::body() {
  try {
    if (const auto holder = OrderDetailRequest::read()) return holder->state();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

void VQOptionsPopup::setBody(const OrderDetailReqBody& body) {
  if (_add->isRunning()) return;  // the line as sent stays as it is until the store answers
  if (const auto holder = OrderDetailRequest::read()) holder->setState(body);
}

// The taps succeed or fail together. Each is answered on the body left by the one before, in a
// local copy, so if the third of three is refused the first two are dropped as well. It returns
// true only when the line was changed; false covers a refusal, a missing line, a running send and
// taps without effect.
bool VQOptionsPopup::apply(const QList<options::Tap>& taps) {
  if (_add->isRunning()) return false;
  std::optional<OrderDetailReqBody> now = body();
  if (!now) return false;
  bool changed = false;
  for (const options::Tap& tap : taps) {
    const options::TapAnswer answer = _rules->tap(*now, tap);
    if (answer.refusal != options::Refusal::none) return false;  // the line stays as it was
    changed |= answer.changed;
    now = answer.body;
  }
  // Written once, after the last tap, so the holder never shows a half-applied list, and it is not
  // written at all when nothing changed.
  if (changed) setBody(*now);
  return changed;
}

void VQOptionsPopup::setSlot(int slot) {
  _slot = slot;
  _rebuildLater();
}

void VQOptionsPopup::setSectionSlot(int slot) {
  _sectionSlot = slot;
  _rebuildLater();
}

// Builds the steps inside the picked combo item. Groups come from that item's own MenuItem and not
// from the combo, and each page carries the section the item was picked in. The list is empty when
// no item or section is set.
QList<VQOptionsPage> VQOptionsPopup::_comboPages() const {
  QList<VQOptionsPage> out;
  if (!_selectedComboItem || !_selectedComboItem->menuItemId || !_comboSection) return out;
  const QString section = _comboSection->id.value_or(QString());
  const QList<std::shared_ptr<ModifierGroup>> groups =
      _selectedComboItem->menuItem ? _rules->offeredGroups(*_selectedComboItem->menuItem)
                                   : QList<std::shared_ptr<ModifierGroup>>{};
  for (const options::Step& step : _rules->choiceSteps(section, *_selectedComboItem->menuItemId)) {
    VQOptionsPage page{step.kind, step, nullptr, _comboSection};
    if (step.kind == StepKind::modifierGroup)
      for (const auto& g : groups)
        if (g->id == step.id) page.group = g;
    out << page;
  }
  return out;
}

// Works only while the current page is a combo section, since that page supplies the section for
// the steps. _selectedComboItem and _comboSection must be set before _comboPages(), which reads
// both.
void VQOptionsPopup::openComboSteps(std::shared_ptr<ComboItem> item) {
  if (!item || !item->menuItem) return;
  if (_currentPage < 0 || _currentPage >= _pages.size() || _pages[_currentPage].kind != StepKind::comboSection) return;
  _selectedComboItem = std::move(item);
  _comboSection = _pages[_currentPage].section;
  _comboSteps = _comboPages();
  // An item with nothing to choose needs no steps, so the selection is undone and the guest stays
  // on the section's page.
  if (_comboSteps.isEmpty()) {
    _selectedComboItem.reset();
    _comboSection.reset();
    return;
  }
  _comboItemPage = 0;
  _slot = 0;
  _rebuildLater();
}

// Requests made before control returns to the event loop are merged into one build. The build is
// queued because it deletes the child widgets, among them the button whose click may have led
// here; deleting that button inside its own handler would leave the handler running on a destroyed
// object.
void VQOptionsPopup::_rebuildLater() {
  if (_rebuildQueued) return;
  _rebuildQueued = true;
  QPointer<VQOptionsPopup> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (!self) return;
        // Cleared before build(), so that a request made during the build queues another one and
        // is not lost.
        self->_rebuildQueued = false;
        self->build();
      },
      Qt::QueuedConnection);
}

// Looks for the choice by item and section together, because the same item may be offered in two
// sections. Gives -1 when the pick is no longer in the line or no combo item is open.
int VQOptionsPopup::_comboChoiceIndex(const OrderDetailReqBody& body) const {
  if (!_selectedComboItem || !_selectedComboItem->menuItemId || !_comboSection) return -1;
  const QList<OrderDetailReqBodyComboDetail> choices = body.comboDetailsList.list();
  for (int i = 0; i < choices.size(); ++i)
    if (choices[i].menuItemId == *_selectedComboItem->menuItemId && choices[i].comboSectionId == _comboSection->id) return i;
  return -1;
}

namespace {
// Whether an unmet step of the rules is this slide's step.
bool _vqIsStep(const options::Unmet& u, const options::Step& step) {
  // Sections are told apart by section id and modifier groups by id. The other kinds match on the
  // kind alone.
  if (u.kind != step.kind) return false;
  if (step.kind == StepKind::comboSection) return u.sectionId == step.sectionId;
  if (step.kind == StepKind::modifierGroup) return u.id == step.id;
  return true;
}
}  // namespace

// A page is done when none of the unmet steps is its own; unmet steps of later pages do not hold
// it back. Without a line or with a page out of range it is not done.
bool VQOptionsPopup::_pageDone(int page, const std::optional<OrderDetailReqBody>& body) const {
  if (page < 0 || page >= _pages.size() || !body) return false;
  const QList<options::Unmet> unmet = _rules->validate(*body);
  return std::none_of(unmet.begin(), unmet.end(), [&](const options::Unmet& u) { return _vqIsStep(u, _pages[page].step); });
}

// The pick itself must still be in the line. Without that check, a removed choice could count as
// finished simply because no unmet step was reported for it.
bool VQOptionsPopup::_comboStepDone(const std::optional<OrderDetailReqBody>& body) const {
  if (_comboItemPage < 0 || _comboItemPage >= _comboSteps.size() || !body || !_selectedComboItem || !_comboSection) return false;
  if (_comboChoiceIndex(*body) < 0) return false;
  const QList<options::Unmet> unmet =
      _rules->validateChoice(*body, _comboSection->id.value_or(QString()), _selectedComboItem->menuItemId.value_or(0));
  const options::Step& step = _comboSteps[_comboItemPage].step;
  return std::none_of(unmet.begin(), unmet.end(), [&](const options::Unmet& u) { return _vqIsStep(u, step); });
}

// Worked out afresh from the held line on each call, so onNext() judges a press by the present
// state and not by the button as it was last drawn.
VQOptionsFooter VQOptionsPopup::footer() const {
  const std::optional<OrderDetailReqBody> now = body();
  return {.pageCount = int(_pages.size()),
          .currentPage = _currentPage,
          .currentDone = _pageDone(_currentPage, now),
          .comboOpen = comboOpen(),
          .comboStepCount = int(_comboSteps.size()),
          .comboStep = _comboItemPage,
          .comboStepDone = comboOpen() && _comboStepDone(now),
          .isEdit = _in.isEdit};
}

// Both slots belong to the page being left, so they return to 0 before the new page is built.
void VQOptionsPopup::_turnPage(int page) {
  _currentPage = page;
  _slot = 0;
  _sectionSlot = 0;
  _rebuildLater();
}

// Lets a press through when there was none before or when kPressWindowMicros have passed since the
// last accepted one. A refused press does not move the mark, so steady tapping cannot extend the
// wait. Next and Previous keep separate marks, so one does not block the other.
bool VQOptionsPopup::_pressTaken(std::optional<qint64>& last) {
  const qint64 now = Clock::instance().nowMicrosUtc();
  // A clock set back counts as a new press, so that no adjustment can hold the control shut.
  if (last && now >= *last && now - *last < kPressWindowMicros) return false;
  last = now;
  return true;
}

void VQOptionsPopup::_followKeyboard() {
  const int keyboard = int(useKeyboardVisible(this)->height());
  // The dialog may use the screen less a margin and the keyboard, but never less than hi(200). At
  // a scale of 1 and a screen height of 800, a keyboard of 300 leaves 800 - 104 - 300 = 396; a
  // keyboard of 550 would leave 146, so 200 is used.
  setMaximumHeight(std::max(hi(200), int(ScreenUtil::screenHeight()) - hi(104) - keyboard));
  setProperty(kDialogLiftProperty, keyboard);
  // The lift is only a property on this widget, so the parent is asked to lay out again to take it
  // into account. The request is posted and so runs after the current call; Qt owns and deletes
  // the event.
  if (parentWidget()) QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
}

void VQOptionsPopup::onNext() {
  if (_add->isRunning()) return;
  const VQOptionsFooter f = footer();
  if (vqFooterDisabled(f)) return;
  // The press that sends the line is left to the guarded action, and the running check at the top
  // turns away further presses meanwhile. An open combo item is ruled out first, because its last
  // step must close the steps and not send the line.
  if (!f.comboOpen && (f.pageCount == 0 || f.currentPage == f.pageCount - 1)) {
    _add->trigger();
    return;
  }
  // Taken only after the disabled check, so a press that could do nothing does not start the
  // window.
  if (!_pressTaken(_lastNextMicros)) return;
  if (f.comboOpen) {
    // Finishing the last step closes the combo item and returns to its section's page. The choice
    // stays in the line, and _currentPage does not change.
    if (f.comboStep == f.comboStepCount - 1) {
      _selectedComboItem.reset();
      _comboSteps.clear();
    } else {
      ++_comboItemPage;
    }
    _slot = 0;
    _rebuildLater();
    return;
  }
  if (f.currentDone) _turnPage(_currentPage + 1);
}

// Goes back by page when no combo item is open, otherwise by combo step. From the first combo step
// it closes the item and returns to its section's page.
void VQOptionsPopup::onPrevious() {
  if (_add->isRunning()) return;
  if (!_pressTaken(_lastPreviousMicros)) return;
  if (!comboOpen()) {
    if (_currentPage > 0) _turnPage(_currentPage - 1);
    return;
  }
  if (_comboItemPage >= 1) {
    --_comboItemPage;
    _slot = 0;
    _rebuildLater();
    return;
  }
  // The first step of the open combo item: the pick that opened it leaves the line.
  if (_selectedComboItem && _comboSection)
    apply({options::Tap{options::Tap::Kind::remove, StepKind::comboSection, 0, _comboSection->id.value_or(QString()),
                        _selectedComboItem->menuItemId.value_or(0), {}}});
  // The steps close whatever apply() answered, so a refused removal does not keep the guest in
  // them.
  _selectedComboItem.reset();
  _comboSteps.clear();
  _rebuildLater();
}

void VQOptionsPopup::onNote() {
  Navigator* root = Navigator::rootOf(this);
  if (!root) return;
  root->pushDialog(new VQOptionsPopupNote, DialogOptions().named(QStringLiteral("VQOptionsPopupNote")).dismissible(true));
}

void VQOptionsPopup::onClose() {
  if (_add->isRunning()) return;
  closeDialog(this);
}

QCoro::Task<ActionAnswer> VQOptionsPopup::_onAdd(GuardedRun& run) {
  const std::optional<OrderDetailReqBody> held = body();
  if (!held) co_return ActionAnswer::dropped();
  // Nothing the guest has not finished goes to the store: the first page still unmet comes back.
  const QList<options::Unmet> unmet = _rules->validate(*held);
  if (!unmet.isEmpty()) {
    // Only the first unmet step is looked up. Its page is opened with any combo steps closed,
    // since these would otherwise cover it. When no page matches, the view stays, but the line is
    // still not sent.
    for (int i = 0; i < _pages.size(); ++i)
      if (_vqIsStep(unmet.first(), _pages[i].step)) {
        _selectedComboItem.reset();
        _comboSteps.clear();
        _turnPage(i);
        break;
      }
    co_return ActionAnswer::dropped();
  }
  // forSending() gets the line as first loaded beside the edited one, or null for a new line,
  // which has no earlier state.
  const OrderDetailReqBody line = _rules->forSending(*held, _in.loaded ? &*_in.loaded : nullptr);
  const std::shared_ptr<TakingOrder> orders = TakingOrder::read();
  if (_in.isEdit) {
    if (!_in.orderDetailId) co_return ActionAnswer::dropped();
    co_await orders->replaceOrderDetail(*_in.orderDetailId, line);
  } else {
    co_await orders->createOrderDetail(line);
  }
  // The popup may have been destroyed during the await, so this check must come before any further
  // use of its members. An exception from the await skips the lines below, leaving the dialog open
  // with the guest's choices.
  if (run.pageGone()) co_return ActionAnswer::dropped();
  AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->setIsMenuItemAdded();
  closeDialog(this);
  co_return ActionAnswer::accepted();
}

// Requires a menu item: build() returns before calling this when there is none.
QWidget* VQOptionsPopup::_header(const std::optional<OrderDetailReqBody>& line) {
  auto* header = new QWidget(this);
  header->setObjectName("VQOptionsPopupHeader");
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, wi(40), 0);
  row->setSpacing(wi(24));
  const MenuItem& item = *_in.menuItem;
  if (item.imageID) {
    const QSize side(wi(433.65), hi(306.25));
    auto* picture = new QLabel(header);
    picture->setObjectName("VQOptionsPopupPicture");
    picture->setFixedSize(side);
    // The header is made anew on each build, so the flag limits the popup to one request for its
    // picture. Without it, each rebuild before the picture arrives would ask again.
    if (!_pictureAsked && item.image && item.image->imageUrl) {
      _pictureAsked = true;
      QPointer<VQOptionsPopup> self(this);
      loadItemPicture(this, *item.image->imageUrl, [self](const QImage& picture) {
        // The picture can arrive after the popup has closed. When it is still there, the picture
        // is kept in a member and shown by the next build, since the label made here may have been
        // replaced by then.
        if (!self) return;
        self->_picture = QPixmap::fromImage(picture);
        self->_rebuildLater();
      });
    }
    if (!_picture.isNull()) {
      // The drawing is done in device pixels, and the ratio is set on the pixmap only afterwards.
      // At a ratio of 2 a 400 by 300 label needs 800 by 600 pixels. A square picture is scaled to
      // 800 by 800 to cover it and drawn at y = (600 - 800) / 2 = -100, which cuts 100 pixels from
      // the top and from the bottom.
      const qreal ratio = devicePixelRatioF();
      QPixmap cropped(side * ratio);
      cropped.fill(Qt::transparent);
      {
        // The inner block ends the painter before the pixmap is changed and copied into the label.
        QPainter p(&cropped);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(side) * ratio), ri(16) * ratio, ri(16) * ratio);
        p.setClipPath(clip);
        const QPixmap filled = _picture.scaled(side * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawPixmap(QPointF((cropped.width() - filled.width()) / 2.0, (cropped.height() - filled.height()) / 2.0), filled);
      }
      cropped.setDevicePixelRatio(ratio);
      picture->setPixmap(cropped);
    }
    row->addWidget(picture, 0, Qt::AlignTop);
  }
  auto* column = new QVBoxLayout;
  column->setSpacing(hi(10));
  auto* name = vqText(header, QStringLiteral("VQOptionsPopupName"), ItemNameUtil::getItemName(item.id.value_or(0), vqLanguage()), 28,
                     QFont::Bold, KitStyle::Ink::primary);
  name->setWordWrap(true);
  column->addWidget(name);
  auto* tagsRow = new QHBoxLayout;
  tagsRow->setSpacing(wi(8));
  // The item's tag badges, from the tablet's one tag table, as the menu's item cards show them.
  for (const TabletOrderTag& tag : TabletOrderTags::of(_in.tags)) {
    auto* badge = new TabletOrderTagBadge(tag, hi(36), header);
    badge->setObjectName(QStringLiteral("VQOptionsPopupTag-") + QString::fromLatin1(tag.badge));
    tagsRow->addWidget(badge);
  }
  // The unit price in cents times the quantity, with a quantity below 1 counted as 1. For example,
  // 1250 cents at quantity 2 gives 2500, shown as the currency form of 25.0. Without a line the
  // label stays blank.
  tagsRow->addWidget(vqText(header, QStringLiteral("VQOptionsPopupTotal"),
                           line ? MathUtils::currencyFormat(double(_rules->unitCents(*line) * std::max<qint64>(line->quantity, 1)) / 100.0)
                                : QString(),
                           22, QFont::Bold, KitStyle::Ink::text));
  tagsRow->addStretch(1);
  column->addLayout(tagsRow);
  if (item.description && !item.description->isEmpty()) {
    auto* description = vqText(header, QStringLiteral("VQOptionsPopupDescription"), *item.description, 16, QFont::Normal,
                              KitStyle::Ink::secondaryText);
    description->setWordWrap(true);
    column->addWidget(description);
  }
  column->addStretch(1);
  row->addLayout(column, 1);
  return header;
}

QWidget* VQOptionsPopup::_slides(const std::optional<OrderDetailReqBody>& line) {
  auto* area = new QScrollArea(this);
  area->setObjectName("VQOptionsPopupOptionsSlides");
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setMaximumHeight(hi(kVqPageAreaHeight));
  area->setMinimumHeight(hi(kVqPageAreaHeight));
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(area, KitStyle::Ink::dialogFill);
  // Stands in for a missing line so that the slides can take a reference. It is declared out here
  // because "now" may refer to it until the function ends.
  const OrderDetailReqBody empty;
  const OrderDetailReqBody& now = line ? *line : empty;
  QWidget* slide = nullptr;
  if (_currentPage >= 0 && _currentPage < _pages.size()) {
    const VQOptionsPage& page = _pages[_currentPage];
    if (page.kind == StepKind::variant) {
      slide = new VQOptionsPopupVariantsSlide(this, now, {.menuItem = _in.menuItem, .menuBookItem = _menuBookItem}, nullptr);
    } else if (page.kind == StepKind::modifierGroup) {
      slide = new VQOptionsPopupModifierGroupSlide(this, now, {.group = page.group, .slot = _slot}, nullptr);
    } else {
      QWidget* step = nullptr;
      // The step is shown inside the section's slide, below the page level, and stays null when no
      // combo item is open or there is no line to edit.
      if (_selectedComboItem && _selectedComboItem->menuItem && line && _comboItemPage < _comboSteps.size()) {
        const QString section = _comboSection ? _comboSection->id.value_or(QString()) : QString();
        const VQOptionsPage& s = _comboSteps[_comboItemPage];
        if (_comboChoiceIndex(*line) < 0) {
          step = new QWidget;  // the choice is gone: an empty step
        } else if (s.kind == StepKind::variant) {
          step = new VQOptionsPopupVariantsSlide(this, now,
                                                 {.menuItem = _in.menuItem,
                                                  .comboItemMenuItem = _selectedComboItem->menuItem,
                                                  .isCombo = true,
                                                  .comboSectionId = section},
                                                 nullptr);
        } else {
          step = new VQOptionsPopupModifierGroupSlide(
              this, now,
              {.group = s.group, .isCombo = true, .comboSectionId = section,
               .comboChoice = _selectedComboItem->menuItemId.value_or(0), .slot = _slot},
              nullptr);
        }
      }
      slide = new VQOptionsPopupComboSectionSlide(this, line ? &*line : nullptr, page.section, _sectionSlot, step, nullptr);
    }
  }
  // A page out of range still gets a widget, so the scroll area is never left without content.
  if (!slide) slide = new QWidget;
  slide->setObjectName(slide->objectName().isEmpty() ? QStringLiteral("VQOptionsPopupEmptySlide") : slide->objectName());
  area->setWidget(slide);
  return area;
}

QWidget* VQOptionsPopup::_footer(const std::optional<OrderDetailReqBody>& line) {
  auto* bar = new QWidget(this);
  bar->setObjectName("VQOptionsPopupFooter");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(20));
  const VQOptionsFooter f = footer();
  QPointer<VQOptionsPopup> self(this);
  if (vqFooterShowsPrevious(f)) {
    row->addWidget(new PrimaryColorButton({.key = QStringLiteral("VQOptionsPopupFooterPrevious"),
                                           .text = say("tabletOrder.menuPage.previous", "Previous"),
                                           .width = wi(150),
                                           .height = hi(50),
                                           .onPressed = [self] { if (self) self->onPrevious(); }},
                                          bar));
  } else {
    // As wide as the Previous button, so the rest of the row does not shift when that button
    // appears.
    row->addSpacing(wi(150));
  }
  row->addStretch(1);
  if (_vqPopupAllowNote()) {
    const QString note = line ? line->note.value_or(QString()) : QString();
    auto* field = new QPushButton(bar);
    field->setObjectName("VQOptionsPopupFooterNote");
    field->setFixedSize(wi(400), hi(50));
    field->setText(note.isEmpty() ? say("tabletOrder.menuPage.cart.note", "Note") : note);
    field->setProperty("placeholder", note.isEmpty());
    field->setFont(KitStyle::font(ThemeScope::current(), spi(18)));
    const bool placeholder = note.isEmpty();
    KitStyle::applyThemedFace(field, [placeholder](const AppTheme& theme) -> KitStyle::FaceStyle {
      return {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill),
              .text = KitStyle::ink(theme, placeholder ? KitStyle::Ink::hintText : KitStyle::Ink::text),
              .border = KitStyle::ink(theme, KitStyle::Ink::outline),
              .radius = ri(8),
              .padding = wi(10)};
    });
    connect(field, &QPushButton::clicked, this, [self] { if (self) self->onNote(); });
    row->addWidget(field);
    row->addStretch(1);
  }
  auto* main = new PrimaryColorButton({.key = QStringLiteral("VQOptionsPopupFooterNext"),
                                       .text = say(vqFooterKey(f).toLatin1().constData(),
                                                   vqFooterKey(f).endsWith(QLatin1String("next"))     ? "Next"
                                                   : vqFooterKey(f).endsWith(QLatin1String("update")) ? "Update"
                                                                                                    : "Add"),
                                       .width = wi(150),
                                       .height = hi(50),
                                       .onPressed = [self] { if (self) self->onNext(); },
                                       .disabled = vqFooterDisabled(f)},
                                      bar);
  main->setProperty("labelKey", vqFooterKey(f));
  // Grey and deaf while the page's requirement is unmet, and while the line is on its way.
  const bool disabled = vqFooterDisabled(f);
  // Sets the button from two conditions: the state fixed at this build and whether a send is
  // running now. With main as the connection's context, Qt drops the connection when a rebuild
  // deletes the button, so the raw pointer is not used after that.
  const auto wait = [main, disabled, add = QPointer<GuardedAction>(_add)] {
    main->setEnabled(!disabled && !(add && add->isRunning()));
  };
  connect(_add, &GuardedAction::runningChanged, main, wait);
  wait();
  row->addWidget(main);
  return bar;
}

void VQOptionsPopup::build() {
  // The old layout must go first, since a widget that has a layout does not accept another. The
  // children are then deleted and made anew; page, slots, combo state and picture survive because
  // they are members. Do not call this directly from a child's handler; use _rebuildLater().
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  if (!_in.menuItem) return;
  const std::optional<OrderDetailReqBody> line = body();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(30), hi(30), wi(30), hi(24));
  column->setSpacing(hi(16));
  column->addWidget(_header(line));
  if (!_pages.isEmpty()) column->addWidget(_slides(line));
  column->addWidget(KitStyle::divider(Qt::Horizontal, this));
  column->addWidget(_footer(line));
  auto* close = new IconButton({.key = QStringLiteral("VQOptionsPopupClose"),
                                .glyph = AppIcons::close,
                                .size = wi(40),
                                .ink = KitStyle::Ink::text,
                                .onPressed = [self = QPointer<VQOptionsPopup>(this)] { if (self) self->onClose(); }},
                               this);
  // This button is outside the layout, so it is placed by hand, which works because the
  // constructor fixes the width. It is raised above the header it overlaps and shown explicitly,
  // because a child added to a visible parent stays hidden until then.
  close->move(width() - close->width() - wi(12), hi(12));
  close->raise();
  close->show();
  _followKeyboard();
}

// --- VQOptionsPopupNote ---

VQOptionsPopupNote::VQOptionsPopupNote(QWidget* parent) : QWidget(parent) {
  setObjectName("VQOptionsPopupNote");
  // The field starts with the note already in the line, or empty when there is no note or no line.
  const std::optional<OrderDetailReqBody> line = VQOptionsPopup::body();
  QPointer<VQOptionsPopupNote> self(this);
  _field = vqNoteCard(this, QStringLiteral("VQOptionsPopupNote"), line ? line->note.value_or(QString()) : QString(), [self] {
    if (self) self->onSubmit();
  });
}

void VQOptionsPopupNote::onSubmit() {
  // Reads the line again at submission instead of keeping the one from opening, so only the note
  // is changed and other choices stay as they now are. Without a line, the dialog just closes.
  if (std::optional<OrderDetailReqBody> line = VQOptionsPopup::body()) {
    line->note = _field->text();
    if (const auto holder = OrderDetailRequest::read()) holder->setState(*line);
  }
  closeDialog(this);
}

}  // namespace tablet

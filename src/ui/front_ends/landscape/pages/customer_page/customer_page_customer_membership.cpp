/*
 * Shows the loyalty section of the customer form and the dialog that edits the member card number.
 * A load runs through _fetch, the coroutine _load and then _build, which discards the content
 * widget and lays it out again from _state, _record and _enrolled. Enrolling and the save before
 * the membership page both enter through _runStep, so one GuardedAction keeps them from
 * overlapping. The card dialog shares the section's CustomerHolder and writes the number there;
 * the handler for the holder's changed signal then updates the masked card. Dialogs and requests
 * suspend these coroutines, so widgets needed after a wait are held in a QPointer and tested
 * first.
 */
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_membership.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "services/cloud_service/cloud_service.h"
#include "services/reward_customer_service/reward_customer_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_name_input.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// The size is unscaled; spi() is applied here, so callers must not scale it themselves.
QLabel* _membershipText(QWidget* parent, const QString& key, const QString& text, int size, int weight = QFont::Normal) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

}  // namespace

// A number of four characters or fewer stays whole behind the stars: "12345678" gives "****5678",
// while "123" gives "****123".
QString CustomerPageCustomerMembership::maskCard(const std::optional<QString>& card) {
  if (!card || card->isEmpty()) return {};
  return QStringLiteral("****") + (card->size() <= 4 ? *card : card->right(4));
}

CustomerPageCustomerMembership::CustomerPageCustomerMembership(std::shared_ptr<CustomerHolder> customer, QWidget* parent)
    : QWidget(parent), _customer(std::move(customer)) {
  setObjectName("CustomerPageCustomerMembership");
  // The work reads _step when it runs, so _step has to be set before run() is called; _runStep
  // does both in that order.
  _action = new GuardedAction(this, {.name = QStringLiteral("CustomerPageMembershipAction"),
                                     .work = [this](GuardedRun&) { return _step == Step::enrol ? _enrol() : _saveAndOpen(); },
                                     .mask = false});
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, hi(12), 0, hi(12));
  _column->setSpacing(hi(16));
  // A different id starts a new fetch, while any other change only refreshes the card text.
  // _cardBox is null during a fetch and for a non-member, so there is nothing to refresh then. An
  // empty holder leaves _customerId as it was and blanks the card.
  connect(_customer.get(), &StateHolder::changed, this, [this] {
    const Customer::Ptr c = _customer->state();
    if (c && c->id != _customerId) {
      _customerId = c->id;
      _fetch();
    } else if (_cardBox) {
      _cardBox->setText(maskCard(c ? c->vipCardID : std::nullopt));
    }
  });
  // The id is taken over before the first fetch; otherwise the first edit of any field would look
  // like a new customer and fetch again.
  if (const Customer::Ptr c = _customer->state()) _customerId = c->id;
  _fetch();
}

// The empty string stands both for a member without a card and for a state that has no card box at
// all.
QString CustomerPageCustomerMembership::shownCard() const { return _cardBox ? _cardBox->text() : QString(); }

// Building while the state is fetching empties the section at once, so the previous customer's
// figures are not left standing during the request. Raising _generation makes the answers of
// earlier fetches stale. A customer without an id is looked up with an empty string.
void CustomerPageCustomerMembership::_fetch() {
  _state = State::fetching;
  _record.reset();
  _build();
  spawn(_load(_customerId.value_or(QString()), ++_generation), this);
}

// The id is a by-value parameter because the coroutine outlives the temporary it is called with.
// Example: fetch 1 is waiting when the customer changes and fetch 2 starts; _generation is now 2,
// so answer 1 is dropped whether it arrives before or after answer 2.
QCoro::Task<> CustomerPageCustomerMembership::_load(QString customerId, quint64 generation) {
  QPointer<CustomerPageCustomerMembership> self(this);
  const std::optional<RewardCustomerInfo> found = co_await RewardCustomerService::read()->getRewardCustomerById(customerId);
  // Only the fetch for the customer and flag of the moment counts.
  if (!self || generation != self->_generation) co_return;
  self->_record = found;
  // Without a record the flag falls back to off, even right after an enrolment, so the switch
  // drawn next agrees with the lookup.
  if (!found) self->_enrolled = false;
  self->_state = found ? State::member : State::notMember;
  self->_build();
}

void CustomerPageCustomerMembership::_build() {
  // Cleared before the old content goes, because the changed handler and shownCard() use this
  // pointer whenever it is not null. Only the member layout sets it again.
  _cardBox = nullptr;
  CustomerEdit::discard(_content);
  _content = new QWidget(this);
  _content->setObjectName("CustomerPageMembershipContent");
  _column->addWidget(_content);
  if (_state == State::fetching) return;
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(16));
  QLabel* title = _membershipText(_content, "CustomerPageMembershipTitle", QString(), 30, QFont::Bold);
  CustomerEdit::translate(title, "pos.customerPage.membership.title");
  column->addWidget(title);
  if (_state == State::notMember) {
    QPointer<CustomerPageCustomerMembership> self(this);
    // The value reported by the switch is ignored: a tap in either direction starts the enrolment.
    // The task is given the section and not the switch, since _enrol rebuilds the content and
    // discards this switch while the task is still running.
    auto* toggle = new ToggleSwitch({.key = "CustomerPageMembershipSwitch", .value = _enrolled, .width = wi(90),
                                     .height = hi(44), .onChanged = [self](bool) {
                                       if (self) spawn(self->onToggle(), self.data());
                                     }},
                                    _content);
    column->addWidget(toggle);
    return;
  }
  // _load sets State::member only together with a found record, and _fetch resets both, so the
  // optional holds a value here.
  const RewardCustomerInfo& info = *_record;
  auto* level = new QHBoxLayout;
  level->setSpacing(wi(20));
  level->addWidget(customerFormLabel(_content, "CustomerPageMembershipLevelLabel", "pos.customerPage.membership.membershipLevel"),
                   0, Qt::AlignTop);
  auto* levelColumn = new QVBoxLayout;
  // Missing parts of the record do not hide a line: no level gives an empty tier, and a missing
  // balance or point count is shown as 0.
  levelColumn->addWidget(_membershipText(_content, "CustomerPageMembershipTier", info.rewardLv ? info.rewardLv->name : QString(),
                                         26, QFont::DemiBold));
  levelColumn->addWidget(_membershipText(_content, "CustomerPageMembershipBalance",
                                         i18n("pos.customerPage.membership.balance") + " " +
                                             MathUtils::currencyFormat(info.prepaidAmt.value_or(0)),
                                         24));
  // Points are shown as whole numbers, rounded with halves away from zero: 12.4 becomes 12 and
  // 12.5 becomes 13.
  levelColumn->addWidget(_membershipText(_content, "CustomerPageMembershipPoints",
                                         i18n("pos.customerPage.membership.point") + " " +
                                             QString::number(std::llround(info.points.value_or(0))),
                                         24));
  level->addLayout(levelColumn, 1);
  column->addLayout(level);

  auto* card = new QHBoxLayout;
  card->setSpacing(wi(20));
  card->addWidget(customerFormLabel(_content, "CustomerPageMemberCardLabel", "pos.customerPage.membership.memberCard"), 0,
                  Qt::AlignTop);
  auto* cardColumn = new QVBoxLayout;
  cardColumn->setSpacing(hi(12));
  const Customer::Ptr c = _customer->state();
  _cardBox = new QPushButton(maskCard(c ? c->vipCardID : std::nullopt), _content);
  _cardBox->setObjectName("CustomerPageMemberCard");
  _cardBox->setFocusPolicy(Qt::NoFocus);
  _cardBox->setFixedSize(wi(400), hi(70));
  _cardBox->setFont(KitStyle::font(ThemeScope::current(), spi(26)));
  KitStyle::frame(_cardBox, {.fill = KitStyle::Ink::cardFill,
                             .border = KitStyle::Ink::outline,
                             .radius = ri(6),
                             .text = KitStyle::Ink::text,
                             .rules = QString("text-align: left; padding-left: %1px;").arg(wi(12))});
  connect(_cardBox, &QPushButton::clicked, this, [this] { tapMemberCard(); });
  cardColumn->addWidget(_cardBox);
  auto* reload = DialogParts::button(_content, "CustomerPageMembershipReload", i18n("pos.customerPage.membership.reloadRedeem"),
                                     spi(24), QFont::DemiBold, DialogParts::filled(ri(6)), [this] { tapReload(); }, hi(64));
  CustomerEdit::translate(reload, "pos.customerPage.membership.reloadRedeem");
  // A long translation widens the button instead of being cut. With wi() at one to one, a hint of
  // 300 keeps the minimum at 400, and a hint of 380 gives 420.
  reload->setMinimumWidth(std::max(wi(400), reload->sizeHint().width() + wi(40)));
  cardColumn->addWidget(reload, 0, Qt::AlignLeft);
  card->addLayout(cardColumn, 1);
  column->addLayout(card);
}

bool CustomerPageCustomerMembership::isBusy() const { return _action->isRunning(); }

// The running check comes before the assignment, so a tap during one step cannot overwrite _step
// for the action already in progress.
QCoro::Task<> CustomerPageCustomerMembership::_runStep(Step step) {
  if (_action->isRunning()) co_return;
  _step = step;
  co_await _action->run();
}

QCoro::Task<> CustomerPageCustomerMembership::onToggle() { co_await _runStep(Step::enrol); }

QCoro::Task<> CustomerPageCustomerMembership::onReload() { co_await _runStep(Step::saveAndOpen); }

// Answers accepted only for a response code of 200. A refused dialog, a vanished widget or another
// code answers dropped, and an exception from the request is passed on to the guarded action.
QCoro::Task<ActionAnswer> CustomerPageCustomerMembership::_enrol() {
  QPointer<CustomerPageCustomerMembership> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return ActionAnswer::dropped();
  // The switch shows the flag, not the tap, until an enrolment succeeds.
  _build();
  const QVariant yes = co_await nav->showDialog(new ConfirmAlert(i18n("pos.customerPage.membership.toggleAlert")),
                                                DialogOptions().dismissible(false).named("ConfirmAlert"));
  // The type is tested as well as the value, so a dialog that closes without a bool counts as a
  // refusal.
  if (!self || yes.metaType() != QMetaType::fromType<bool>() || !yes.toBool()) co_return ActionAnswer::dropped();
  const QString customerId = self->_customerId.value_or(QString());
  LoadingWidget::showLoading(QString(), LoadingWidget::MaskType::black);
  CustomResponse response;
  // The mask has to come down on the failing path too, or it would stay over the screen after the
  // exception leaves. On the normal path it is dismissed before the check of self, so it goes even
  // if the section was destroyed during the request.
  try {
    response = co_await RewardCustomerService::read()->createRewardCustomer(customerId);
  } catch (...) {
    LoadingWidget::dismiss();
    throw;
  }
  LoadingWidget::dismiss();
  if (!self) co_return ActionAnswer::dropped();
  if (response.code == 200) {
    // The flag does not make the customer a member by itself: _fetch asks for the record again,
    // and _load decides between the member layout and the switch.
    self->_enrolled = true;
    self->_fetch();
    co_return ActionAnswer::accepted();
  }
  // The store's words, as a notice (the switch stays off).
  co_await InfoAlert::show(self, response.message.value_or(QString()));
  co_return ActionAnswer::dropped();
}

// The wait may outlast the section, so the callback tests the QPointer before it starts the
// dialog. The tag differs from the one in tapReload, which keeps the two taps apart.
void CustomerPageCustomerMembership::tapMemberCard() {
  QPointer<CustomerPageCustomerMembership> self(this);
  Debouncer::debounce(kEditMemberCardTag, kTapDebounceMs, this, [self] {
    if (self) spawn(self->onEditMemberCard(), self.data());
  });
}

void CustomerPageCustomerMembership::tapReload() {
  QPointer<CustomerPageCustomerMembership> self(this);
  Debouncer::debounce(kReloadTag, kTapDebounceMs, this, [self] {
    if (self) spawn(self->onReload(), self.data());
  });
}

// Runs outside the guarded action, so isBusy() does not report it. The dialog's answer is not
// used; the new number arrives through the shared holder.
QCoro::Task<> CustomerPageCustomerMembership::onEditMemberCard() {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  co_await nav->showDialog(new CustomerPageUpdateMemberCard(_customer),
                           DialogOptions().dismissible(true).named("CustomerPageUpdateMemberCard"));
}

// Only a true answer saves the customer first; any other answer goes straight to the membership
// page. A save that does not return 200 stops here and opens nothing.
QCoro::Task<ActionAnswer> CustomerPageCustomerMembership::_saveAndOpen() {
  QPointer<CustomerPageCustomerMembership> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return ActionAnswer::dropped();
  const QVariant yes = co_await nav->showDialog(new ConfirmAlert(i18n("pos.customerPage.leavePageAlert")),
                                                DialogOptions().dismissible(false).named("ConfirmAlert"));
  if (!self || !nav) co_return ActionAnswer::dropped();
  // Copied while the section is known to exist, because the route is pushed after further waits
  // and by then self may be gone.
  const QString customerId = self->_customerId.value_or(QString());
  if (yes.metaType() == QMetaType::fromType<bool>() && yes.toBool()) {
    // What was typed goes with the save.
    CustomerEdit::flushPending();
    // Read after the flush, since an earlier copy would lack the text that was still waiting. The
    // request gets a local copy, so edits made while it runs do not change what is sent.
    const Customer::Ptr record = self->_customer->state();
    const Customer saved = record ? *record : Customer{};
    LoadingWidget::showLoading(QString(), LoadingWidget::MaskType::black);
    CustomResponse response;
    try {
      response = co_await CloudService().updateCustomer(saved);
    } catch (...) {
      LoadingWidget::dismiss();
      throw;
    }
    LoadingWidget::dismiss();
    if (!self || !nav) co_return ActionAnswer::dropped();
    if (response.code != 200) {
      // Not saved: the page stays, with the store's words.
      co_await InfoAlert::show(self, response.message.value_or(QString()));
      co_return ActionAnswer::dropped();
    }
    co_await CustomerEdit::alert(self, SuccessfulAlert::style(), QStringLiteral("Save"));
    // Only the navigator is needed from here on: the id is a local copy, so the page opens even if
    // the section went away during the alert.
    if (!nav) co_return ActionAnswer::dropped();
  }
  nav->pushRoute(LandscapePosRouter::cardOrderMembershipRoute(customerId));
  co_return ActionAnswer::accepted();
}

// --- member card dialog ----------------------------------------------------------------------

CustomerPageUpdateMemberCard::CustomerPageUpdateMemberCard(std::shared_ptr<CustomerHolder> customer, QWidget* parent)
    : DialogCard(DialogParts::bandCard("CustomerPageUpdateMemberCard", i18n("pos.customerPage.membership.updateCard"),
                                       std::max(wi(776), int(ScreenUtil::screenSize().width() * 0.3)),
                                       [this] { closeDialog(this); }, 24, QMargins(32, 32, 32, 32)),
                 parent),
      _customer(std::move(customer)) {
  auto* hint = DialogParts::label(this, "CustomerPageUpdateMemberCardHint", i18n("pos.customerPage.membership.updateCardHint"),
                                  20, QFont::Normal, KitStyle::Ink::text);
  hint->setWordWrap(true);
  body()->addWidget(hint);
  auto* fieldRow = new QWidget(this);
  auto* row = new QHBoxLayout(fieldRow);
  row->setContentsMargins(8, 0, 4, 0);
  // The field starts empty and is not filled with the present number, which is why the clear
  // button begins hidden.
  _field = new QLineEdit(fieldRow);
  _field->setObjectName("CustomerPageUpdateMemberCardField");
  _field->setFrame(false);
  _field->setFont(KitStyle::font(ThemeScope::current(), 22));
  row->addWidget(_field, 1);
  _clear = new IconButton({.key = "CustomerPageUpdateMemberCardClear", .glyph = AppIcons::close, .size = 32,
                           .ink = KitStyle::Ink::secondaryText, .onPressed = [this] { _field->clear(); }},
                          fieldRow);
  _clear->setProperty("keepsFieldFocus", true);
  _clear->hide();
  row->addWidget(_clear);
  DialogParts::box(fieldRow, KitStyle::Ink::primary, 1, 4);
  fieldRow->setFixedHeight(56);
  connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) { _clear->setVisible(!text.isEmpty()); });
  body()->addWidget(fieldRow);
  body()->addWidget(DialogParts::button(this, "CustomerPageUpdateMemberCardConfirm", i18n("pos.customerPage.confirm"), 20,
                                        QFont::DemiBold, DialogParts::filled(4), [this] { onUpdateCardNumber(); }, 56));
}

// The text is read when the wait ends, not at the press, so characters typed in between are
// included. The record is written before the dialog closes. An empty field stores an empty string
// rather than no value; maskCard shows both the same way.
void CustomerPageUpdateMemberCard::onUpdateCardNumber() {
  QPointer<CustomerPageUpdateMemberCard> self(this);
  Debouncer::debounce(kConfirmTag, kConfirmDebounceMs, this, [self] {
    if (!self) return;
    const QString card = self->_field->text();
    CustomerEdit::edit(*self->_customer, [&](Customer& c) { c.vipCardID = card; });
    closeDialog(self);
  });
}

}  // namespace landscape

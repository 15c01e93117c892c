#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_delay_send_popup_widget/dine_in_page_delay_send_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimeZone>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/three_section_time_picker.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

constexpr int kDelaySendWidth = 900;
constexpr int kDelaySendListHeight = 520;

// The order's lines without the separator lines.
DelaySendItemList _delaySendItems(const Order& order, const DateTime& now) {
  QSet<QString> separators;
  for (const OrderDetail::Ptr& line : order.detailList())
    if (line && line->breakLine) separators.insert(line->id.value_or(QString()));
  const DelaySendItemList all = DelaySendItemList::fromOrder(order, now);
  if (separators.isEmpty()) return all;
  QList<DelaySendCategory> categories;
  for (const DelaySendCategory& category : all.menuCategories) {
    QList<DelaySendReq> kept;
    for (const DelaySendReq& entry : category.list)
      if (!separators.contains(entry.detailId)) kept.append(entry);
    if (!kept.isEmpty()) categories.append(DelaySendCategory{.name = category.name, .list = kept});
  }
  return {.menuCategories = categories};
}

}  // namespace

// ---- the model ----

DelaySendModel::DelaySendModel(const Order& order, const DateTime& now) : _items(_delaySendItems(order, now)) {}

bool DelaySendModel::isSelected(const QString& detailId) const {
  return std::any_of(_selection.begin(), _selection.end(), [&](const DelaySendReq& r) { return r.detailId == detailId; });
}

void DelaySendModel::toggleItem(const DelaySendReq& line) {
  if (line.delayType == QStringLiteral("sent")) return;
  const auto it = std::find_if(_selection.begin(), _selection.end(),
                               [&](const DelaySendReq& r) { return r.detailId == line.detailId; });
  if (it != _selection.end()) _selection.erase(it);
  else _selection.append(line);
}

void DelaySendModel::apply(Kind kind, qint64 minutes) {
  DelaySendItemList items = _items;
  for (const DelaySendReq& selected : _selection) {
    std::optional<DelaySendReq> found;
    for (const DelaySendCategory& category : items.menuCategories) {
      for (const DelaySendReq& entry : category.list) {
        if (entry.detailId == selected.detailId) {
          found = entry;
          break;
        }
      }
      if (found) break;
    }
    if (!found) continue;
    const DelaySendReq changed = kind == Kind::time   ? found->withDelayMinutes(minutes)
                                 : kind == Kind::hold ? found->withHold()
                                                      : found->withClear();
    items = items.withEntry(changed);
  }
  _items = items;
  _selection.clear();
}

QString DelaySendModel::sendTime(const DelaySendReq& line) {
  if (line.delayTime) {
    return QStringLiteral("in ") + (*line.delayTime < 1 ? QStringLiteral("<1") : QString::number(*line.delayTime)) +
           QStringLiteral(" mins");
  }
  if (line.delayType == QStringLiteral("sent")) return QStringLiteral("Sent");
  if (line.delayType == QStringLiteral("hold")) return QStringLiteral("Hold");
  return {};
}

std::optional<qint64> DelaySendModel::customMinutes(qint64 typed) {
  if (typed <= 0) return std::nullopt;
  return std::min(typed, kMaxMinutes);
}

std::optional<qint64> DelaySendModel::customTimeDelay(const DateTime& now, QTime chosen) {
  if (!chosen.isValid()) return std::nullopt;
  const QDateTime present = now.toLocal().toQDateTime();
  const bool nextDay = chosen.hour() < present.time().hour();
  const QDateTime base = nextDay ? present.addSecs(86400) : present;
  const QTime at(chosen.hour(), chosen.minute(), present.time().second(), present.time().msec());
  const QDateTime target(base.date(), at, present.timeZone());
  const qint64 minutes = present.secsTo(target) / 60;
  // A time already past within the present hour is no delay at all.
  if (minutes <= 0) return std::nullopt;
  if (minutes > kMaxMinutes) {
    if (nextDay) return std::nullopt;
    return kMaxMinutes;
  }
  return minutes;
}

// ---- "Select Time" ----

DineInPageDelaySendCustomTime::DineInPageDelaySendCustomTime(QWidget* parent)
    : DialogCard(DialogParts::bandCard("DineInPageDelaySendCustomTime", QStringLiteral("Select Time"), 420,
                                       [this] { closeDialog(this); }, 20, QMargins(24, 24, 24, 24)),
                 parent) {
  auto* picker = new ThreeSectionTimePicker([this](QTime time) { _reported = time; }, Clock::instance().now(), 44, this);
  picker->setObjectName("DelaySendTimePicker");
  body()->addWidget(picker, 0, Qt::AlignHCenter);
  body()->addWidget(DialogParts::button(this, "DelaySendCustomTimeConfirm", QStringLiteral("Confirm"), 18, QFont::DemiBold,
                                        DialogParts::filled(8), [this] { onConfirm(); }, 52));
}

void DineInPageDelaySendCustomTime::onConfirm() {
  if (!_reported) {
    closeDialog(this);
    return;
  }
  const std::optional<qint64> minutes = DelaySendModel::customTimeDelay(Clock::instance().now(), *_reported);
  closeDialog(this, minutes ? QVariant(*minutes) : QVariant());
}

// ---- the popup ----

namespace {
Order _delaySendOrder() {
  try {
    if (const Order::Ptr order = TakingOrder::read()->state()) return *order;
  } catch (const std::exception&) {
  }
  return Order{};
}
}  // namespace

DineInPageDelaySendPopup::DineInPageDelaySendPopup(QWidget* parent)
    : DialogCard(DialogParts::bandCard("DineInPageDelaySendPopup", QStringLiteral("Delay Send"), kDelaySendWidth,
                                       [this] {
                                         if (_closed) return;
                                         _closed = true;
                                         closeDialog(this);
                                       },
                                       16, QMargins(24, 16, 24, 24)),
                 parent),
      _model(_delaySendOrder(), Clock::instance().now()) {
  auto* columns = new QHBoxLayout;
  columns->setSpacing(24);
  auto* left = new QVBoxLayout;
  auto* headings = new QHBoxLayout;
  headings->addWidget(DialogParts::label(this, "DelaySendItemsHeading", QStringLiteral("Item(s)"), 18, QFont::DemiBold,
                                         KitStyle::Ink::primaryDark), 1);
  headings->addWidget(DialogParts::label(this, "DelaySendTimeHeading", QStringLiteral("Send Time"), 18, QFont::DemiBold,
                                         KitStyle::Ink::primaryDark));
  left->addLayout(headings);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("DelaySendList");
  scroll->setWidgetResizable(true);
  scroll->setFixedHeight(kDelaySendListHeight);
  KitStyle::frame(scroll, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .radius = 6});
  auto* list = new QWidget(scroll);
  list->setObjectName("DelaySendListColumn");
  KitStyle::cardFill(list);
  _lines = new QVBoxLayout(list);
  _lines->setContentsMargins(8, 8, 8, 8);
  _lines->setSpacing(4);
  scroll->setWidget(list);
  left->addWidget(scroll);
  columns->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  right->setSpacing(10);
  right->addWidget(DialogParts::label(this, "DelaySendDelayHeading", QStringLiteral("Delay (mins)"), 18, QFont::DemiBold,
                                      KitStyle::Ink::primaryDark));
  QPointer<DineInPageDelaySendPopup> self(this);
  const QList<std::pair<QString, std::function<void()>>> choices{
      {"5", [self] { if (self) { self->_model.apply(DelaySendModel::Kind::time, 5); self->_build(); } }},
      {"10", [self] { if (self) { self->_model.apply(DelaySendModel::Kind::time, 10); self->_build(); } }},
      {"15", [self] { if (self) { self->_model.apply(DelaySendModel::Kind::time, 15); self->_build(); } }},
      {"20", [self] { if (self) { self->_model.apply(DelaySendModel::Kind::time, 20); self->_build(); } }},
      {"Custom Minutes", [self] { if (self) spawn(self->_customMinutes(), self.data()); }},
      {"Custom Time", [self] { if (self) spawn(self->_customTime(), self.data()); }},
      {"Hold", [self] { if (self) { self->_model.apply(DelaySendModel::Kind::hold); self->_build(); } }},
      {"Clear", [self] { if (self) { self->_model.apply(DelaySendModel::Kind::clear); self->_build(); } }},
  };
  for (const auto& choice : choices) {
    const auto& label = choice.first;
    const auto& action = choice.second;
    auto* button = DialogParts::button(this, "DelaySendChoice_" + QString(label).remove(' '), label, 18, QFont::DemiBold,
                                       DialogParts::outlined(8), [self, action] {
                                         if (self && !self->_model.selection().isEmpty()) action();
                                       },
                                       52);
    button->setFixedWidth(220);
    _choices.append(button);
    right->addWidget(button);
  }
  right->addStretch(1);
  columns->addLayout(right);
  body()->addLayout(columns);
  body()->addWidget(DialogParts::button(this, "DelaySendConfirm", QStringLiteral("Confirm"), 20, QFont::DemiBold,
                                        DialogParts::filled(8), [self] { if (self) self->_confirm(); }, 60));
  _build();
}

void DineInPageDelaySendPopup::_build() {
  LayoutUtils::emptyLater(_lines);
  for (const DelaySendCategory& category : _model.items().menuCategories) {
    auto* heading = DialogParts::label(this, "DelaySendCategory", category.name.value_or(QString()), 17, QFont::Bold,
                                       KitStyle::Ink::primaryDark);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _lines->addWidget(heading);
    for (const DelaySendReq& line : category.list) {
      const bool selected = _model.isSelected(line.detailId);
      auto* row = new QPushButton(this);
      row->setObjectName("DelaySendLine_" + line.detailId);
      row->setFixedHeight(44);
      DialogParts::setFace(row, selected ? DialogParts::Face{.fill = KitStyle::Ink::primaryLight,
                                                             .text = KitStyle::Ink::text,
                                                             .border = KitStyle::Ink::primary,
                                                             .radius = 4}
                                         : DialogParts::Face{.fill = std::nullopt, .text = KitStyle::Ink::text,
                                                             .border = std::nullopt, .radius = 4});
      auto* cells = new QHBoxLayout(row);
      cells->setContentsMargins(10, 0, 10, 0);
      const QString texts[] = {QString::number(line.quantity), line.name, DelaySendModel::sendTime(line)};
      const int stretch[] = {0, 1, 0};
      for (int i = 0; i < 3; ++i) {
        auto* cell = DialogParts::label(row, i == 2 ? "DelaySendLineTime" : "DelaySendLineText", texts[i], 16,
                                        QFont::Normal, KitStyle::Ink::text);
        cell->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        cell->setAlignment(Qt::AlignVCenter | (i == 2 ? Qt::AlignRight : Qt::AlignLeft));
        if (i == 0) cell->setMinimumWidth(36);
        cells->addWidget(cell, stretch[i]);
      }
      QPointer<DineInPageDelaySendPopup> self(this);
      connect(row, &QPushButton::clicked, this, [self, line] {
        if (!self) return;
        self->_model.toggleItem(line);
        self->_build();
      });
      _lines->addWidget(row);
    }
  }
  _lines->addStretch(1);
  const bool none = _model.selection().isEmpty();
  for (QPushButton* choice : _choices) {
    DialogParts::setFace(choice, none ? DialogParts::Face{.fill = std::nullopt, .text = KitStyle::Ink::mutedText,
                                                          .border = KitStyle::Ink::hintText, .radius = 8}
                                      : DialogParts::outlined(8));
  }
}

QCoro::Task<> DineInPageDelaySendPopup::_customMinutes() {
  QPointer<DineInPageDelaySendPopup> self(this);
  Navigator* nav = Navigator::rootOf(this);
  if (!nav || _model.selection().isEmpty()) co_return;
  NumberInputPopup::Options asked;
  asked.title = QStringLiteral("Delay Send - ") + QString::number(_model.selection().size()) + QStringLiteral(" Item(s)");
  asked.inputType = QStringLiteral("int");
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(true).named("DelaySendCustomMinutes"));
  if (!self || !answer.isValid() || answer.isNull()) co_return;
  const std::optional<qint64> minutes = DelaySendModel::customMinutes(answer.toLongLong());
  if (!minutes) co_return;
  _model.apply(DelaySendModel::Kind::time, *minutes);
  _build();
}

QCoro::Task<> DineInPageDelaySendPopup::_customTime() {
  QPointer<DineInPageDelaySendPopup> self(this);
  Navigator* nav = Navigator::rootOf(this);
  if (!nav || _model.selection().isEmpty()) co_return;
  const QVariant answer = co_await nav->showDialog(new DineInPageDelaySendCustomTime,
                                                   DialogOptions().dismissible(true).named("DineInPageDelaySendCustomTime"));
  if (!self || !answer.isValid() || answer.isNull()) co_return;
  _model.apply(DelaySendModel::Kind::time, answer.toLongLong());
  _build();
}

void DineInPageDelaySendPopup::_confirm() {
  if (_closed) return;
  _closed = true;
  const QList<DelaySendReq> changed = _model.dirtyEntries();
  // The answer replaces the order on screen; nothing here waits for it.
  spawn(
      [](QList<DelaySendReq> lines) -> QCoro::Task<> {
        try {
          co_await TakingOrder::read()->delaySend(lines);
        } catch (const std::exception& e) {
          qCWarning(lcUi) << "delay send: the lines were not sent:" << e.what();
        }
      }(changed),
      nullptr);
  closeDialog(this);
}

QCoro::Task<> DineInPageDelaySendPopup::show(QWidget* context) {
  Navigator* nav = context ? Navigator::rootOf(context) : nullptr;
  if (!nav) co_return;
  co_await nav->showDialog(new DineInPageDelaySendPopup,
                           DialogOptions().dismissible(false).named("DineInPageDelaySendPopup"));
}

}  // namespace landscape

/*
 * Switches one page between a payout form and a payout history under a row of two tabs. The state
 * object holds the tab shown and the payout being edited; its tabChanged signal makes the page
 * draw the tab row and the content again. A change of language or scale goes through build, which
 * renews the tabs but leaves the content alone.
 */
#include "ui/front_ends/landscape/pages/payout_page/payout_page.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/front_ends/landscape/pages/payout_page/payout_page_history.h"
#include "ui/front_ends/landscape/pages/payout_page/payout_page_payout.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

void PayoutPageState::setTab(const QString& tab) {
  // Choosing the tab already shown sends no signal, so the content is not made again and a
  // half-filled form is kept.
  if (tab == _tab) return;
  _tab = tab;
  emit tabChanged();
}

void PayoutPageState::edit(QString id, Staff approver) {
  _editingId = std::move(id);
  _approver = std::move(approver);
  // Both fields are set before any signal, so a listener sees the payout with its approver. If the
  // Payout tab is already shown, setTab does nothing and this signal alone reports the edit.
  emit editingChanged();
  setTab(kPayoutTab);
}

void PayoutPageState::stopEditing() {
  if (!_editingId && !_approver) return;
  _editingId.reset();
  _approver.reset();
  emit editingChanged();
}

PayoutPageTab::PayoutPageTab(QString key, QString label, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _label(std::move(label)), _selected(selected), _onTap(std::move(onTap)) {
  setObjectName(key);
  setCursor(Qt::PointingHandCursor);
  setProperty("selected", selected);
}

QSize PayoutPageTab::sizeHint() const {
  // This must be the font paintEvent draws with, or the label may not fit the measured size.
  const QFontMetrics metrics(KitStyle::font(ThemeScope::current(), spi(28), QFont::Bold));
  return {metrics.horizontalAdvance(_label) + wi(60), metrics.height() + hi(24)};
}

void PayoutPageTab::paintEvent(QPaintEvent*) {
  const AppTheme theme = ThemeScope::current();
  const QColor color = AppTheme::color(_selected ? theme.primaryColorDark : theme.primaryColor);
  QPainter p(this);
  p.setFont(KitStyle::font(theme, spi(28), QFont::Bold));
  p.setPen(color);
  // The bottom 3 pixels are left free in both states, so selecting a tab does not move its label.
  p.drawText(rect().adjusted(0, 0, 0, -3), Qt::AlignCenter, _label);
  if (_selected) p.fillRect(QRect(0, height() - 3, width(), 3), color);
}

void PayoutPageTab::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
}

PayoutPage::PayoutPage(QWidget* parent) : PageBase(parent) {
  setObjectName("PayoutPage");
  _state = new PayoutPageState(this);
  _body = new QWidget;
  _body->setObjectName("PayoutPageBody");
  _column = new QVBoxLayout(_body);
  _tabs = new QHBoxLayout;
  _column->addLayout(_tabs);
  _frame = new PosMainContent({.body = _body, .resizeForKeyboard = true}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  connect(_state, &PayoutPageState::tabChanged, this, [this] { _showTab(); });
  _showTab();
  shows({});
}

void PayoutPage::build() {
  _column->setContentsMargins(0, hi(20), 0, 0);
  _column->setSpacing(hi(10));
  _tabs->setSpacing(wi(40));
  _buildTabs();
}

void PayoutPage::_buildTabs() {
  while (QLayoutItem* item = _tabs->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // A tap leads here through setTab while that tab's mouse handler is still running, so the
      // tab is hidden now and deleted later.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  _tabs->addStretch(1);
  const QString shown = _state->tab();
  const auto addTab = [&](const char* key, const char* labelKey, const QString& tab) {
    _tabs->addWidget(new PayoutPageTab(QString::fromLatin1(key), i18n(QString::fromLatin1(labelKey)), shown == tab,
                                       [this, tab] { _state->setTab(tab); }, _body));
  };
  addTab("PayoutPageTab-Payout", "pos.payoutPage.payout.title", PayoutPageState::kPayoutTab);
  addTab("PayoutPageTab-History", "pos.payoutPage.history.title", PayoutPageState::kHistoryTab);
  _tabs->addStretch(1);
}

void PayoutPage::_showTab() {
  _buildTabs();
  const QString shown = _state->tab();
  // Each showing of a tab makes its content afresh.
  if (_content) {
    _column->removeWidget(_content);
    _content->hide();
    // The switch can start inside the old content, which was given _state, so it too must outlive
    // this call.
    _content->deleteLater();
  }
  // Any tab name other than kPayoutTab shows the history.
  if (shown == PayoutPageState::kPayoutTab) _content = new PayoutPagePayout(_state, _body);
  else _content = new PayoutPageHistory(_state, _body);
  _column->addWidget(_content, 1);
}

}  // namespace landscape

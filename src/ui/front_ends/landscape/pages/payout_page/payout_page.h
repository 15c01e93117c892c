#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/staff/staff.h"
#include "ui/runtime/page_base.h"

class QHBoxLayout;
class QVBoxLayout;

namespace landscape {

class PosMainContent;

// What the payouts page's two tabs share: the tab shown, and the payout being edited with the
// staff member who approved the edit. No payout means the form makes a new one.
class PayoutPageState : public QObject {
  Q_OBJECT
 public:
  static inline const QString kPayoutTab = QStringLiteral("Payout");
  static inline const QString kHistoryTab = QStringLiteral("History");
  using QObject::QObject;

  const QString& tab() const { return _tab; }
  void setTab(const QString& tab);
  const std::optional<QString>& editingId() const { return _editingId; }
  // Who approved the edit with their passcode; the edit is recorded under their name.
  const std::optional<Staff>& approver() const { return _approver; }
  // Edits that payout, approved by `approver`, on the Payout tab.
  void edit(QString id, Staff approver);
  // Back to making a new payout.
  void stopEditing();

 signals:
  void tabChanged();
  void editingChanged();

 private:
  QString _tab = kPayoutTab;
  std::optional<QString> _editingId;
  std::optional<Staff> _approver;
};

// One of the two tabs: its label in the dark primary colour over a 3-pixel underline while
// selected, in the primary colour without one otherwise.
class PayoutPageTab : public QWidget {
  Q_OBJECT
 public:
  PayoutPageTab(QString key, QString label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
  bool isSelected() const { return _selected; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  QSize sizeHint() const override;

 private:
  QString _label;
  bool _selected;
  std::function<void()> _onTap;
};

// Payouts ("/payout"): the Payout tab makes or edits a payout, the History tab lists a day's
// payouts to edit, void and print. Inside the landscape frame, which makes room for the
// on-screen keyboard.
class PayoutPage : public PageBase {
  Q_OBJECT
 public:
  explicit PayoutPage(QWidget* parent = nullptr);
  PosMainContent* frame() const { return _frame; }
  PayoutPageState* state() const { return _state; }
  QWidget* content() const { return _content; }

 protected:
  // The tabs in the current language and scale; the tab shown and the form stay.
  void build() override;

 private:
  void _buildTabs();
  void _showTab();

  PayoutPageState* _state = nullptr;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QHBoxLayout* _tabs = nullptr;
  QVBoxLayout* _column = nullptr;
  QPointer<QWidget> _content;
};

}  // namespace landscape

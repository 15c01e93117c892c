#pragma once

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "models/notification/pos_notification.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/front_ends/landscape/widgets/app_bar/landscape_pos_app_bar.h"

class QLabel;
class QVBoxLayout;
class Navigator;

namespace landscape {

// The number of unread notifications, shared by every badge of the run.
class NotificationCount : public QObject {
  Q_OBJECT
 public:
  static NotificationCount& instance();
  int count() const { return _count; }
  void setCount(int count);
  bool countLoaded = false;  // the first badge of the run fetches the count
  // Tests: back to 0, not loaded.
  static void resetForTesting();

 signals:
  void changed(int count);

 private:
  int _count = 0;
};

// The app bar's bell with the number of unread notifications on a red circle (nothing below 1).
// The first badge of a run fetches the count; every badge fetches it again on each notification
// event while it exists.
class NotificationIconBadge : public AppBarTopRightButton {
  Q_OBJECT
 public:
  NotificationIconBadge(std::function<void()> onPressed, QWidget* parent = nullptr);
  ~NotificationIconBadge() override;
  // Fetches the unread notifications and stores their number.
  static QCoro::Task<> updateNotificationCount();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  EventHandlerToken _token{};
};

// One check-box of the filter pop-up with its label.
class NotificationFilter : public QCheckBox {
  Q_OBJECT
 public:
  NotificationFilter(QString label, bool value, std::function<void(std::optional<bool>)> onChanged,
                     QWidget* parent = nullptr);
};

// One notification: the unread dot, title and description, the time; a press acts only while unread.
class NotificationItem : public QPushButton {
  Q_OBJECT
 public:
  NotificationItem(PosNotification::Ptr notification, bool isRead, std::function<void(PosNotification::Ptr)> onClicked,
                   QWidget* parent = nullptr);
  const PosNotification::Ptr& notification() const { return _notification; }
  bool isRead() const { return _isRead; }

 private:
  PosNotification::Ptr _notification;
  bool _isRead;
};

// The notification panel at the right of the page: the unread notifications (or, in history
// mode, the read ones) filtered by type, marked read one by one or all visible at once, and the
// order behind an online-order or QR-order notification opened. A tap beside it closes it. It
// reloads on every notification event while it is open.
class NotificationContainer : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kPanelWidth = 450;
  static inline const QStringList kFilterLabels = {"Online Order", "QR Order", "Other"};
  static inline const QStringList kFilterTypes = {"ONLINE_ORDER", "QR_ORDER", "CUSTOM"};
  // The header's glyphs: close, mark-read mode, history, filters.
  static constexpr char32_t kCloseGlyph = 62417;
  static constexpr char32_t kMarkReadGlyph = 62381;
  static constexpr char32_t kHistoryGlyph = 62446;
  static constexpr char32_t kFiltersGlyph = 62372;

  explicit NotificationContainer(std::function<void()> onClose, QWidget* parent = nullptr);
  ~NotificationContainer() override;

  // Whether a type passes the three ticks.
  static bool checkFilter(const std::array<bool, 3>& flags, const QString& type);

  const QList<PosNotification::Ptr>& visibleNotifications() const { return _visible; }
  bool isHistory() const { return _history; }
  bool isMarkReadMode() const { return _markReadMode; }
  bool areFiltersOpen() const { return _filtersOpen; }
  bool isMarkedRead(const PosNotification::Ptr& n) const;

  QCoro::Task<> loadNotifications();

 private:
  void _applyFilter();
  void _toggleFilters(std::optional<bool> toggleOverride = std::nullopt);
  QCoro::Task<> _toggleHistory();
  void _notificationClicked(PosNotification::Ptr notification);
  static QCoro::Task<> _openOrder(QPointer<NotificationContainer> self, QPointer<Navigator> navigator,
                                  std::function<void()> onClose, PosNotification::Ptr notification);
  QCoro::Task<bool> _markNotificationRead(PosNotification::Ptr notification);
  QCoro::Task<> _markAllNotificationRead();
  void _buildHeader();
  void _buildList();
  void _buildFilters();
  void _place();
  void resizeEvent(QResizeEvent* event) override;

  std::function<void()> _onClose;
  std::array<bool, 3> _flags{false, false, false};
  QList<PosNotification::Ptr> _all;
  QList<PosNotification::Ptr> _visible;  // as the rows were last drawn
  QSet<QString> _readIds;                // marked read here since the last load
  bool _markReadMode = false;
  bool _history = false;
  bool _filtersOpen = false;
  quint64 _loadGeneration = 0;
  EventHandlerToken _token{};
  QWidget* _panel = nullptr;
  QWidget* _header = nullptr;
  QWidget* _rows = nullptr;
  QVBoxLayout* _rowsLayout = nullptr;
  QWidget* _filterLayer = nullptr;
  QPushButton* _beside = nullptr;
};

}  // namespace landscape

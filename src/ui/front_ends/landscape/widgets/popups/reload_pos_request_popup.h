#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "ui/shared_widgets/dialog_card.h"
#include "utils/async/clock.h"

class Navigator;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace landscape {

// Asks whether to reload the store data now, after a reload request of the store server. It
// counts down 15 s on its confirm button and then reloads by itself; declining tells the store
// server that this terminal withdraws. Both buttons act through one 200 ms debounce
// ("reloadOperation"), so of two presses close together only the last runs.
class ReloadPosRequestPopup : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kCountdownSeconds = 15;
  static constexpr qint64 kDebounceMs = 200;
  static inline const QString kDebounceTag = QStringLiteral("reloadOperation");

  explicit ReloadPosRequestPopup(QWidget* parent = nullptr);
  ~ReloadPosRequestPopup() override;

  int countdown() const { return _countdown; }
  QString confirmText() const;
  QSize sizeHint() const override;

  // The reload after a confirm: the reload indicator, the store data, the theme, the staff
  // member signed out; off the home page, the order on screen is released and the stack
  // replaced by the home route.
  static QCoro::Task<> reload(QPointer<Navigator> navigator);

 private:
  void _tick();
  void _onConfirm();
  void _onCancel();
  void _showCountdown();

  int _countdown = kCountdownSeconds;
  TimerHandle _timer;
  QPushButton* _confirm = nullptr;
  bool _done = false;
};

// Holds the home page after the store data could not be fetched: the store server address
// beside "IP Address", a retry that runs until it succeeds (closing with true) and an edit of
// the address. It has no other way out.
class RetryPopup : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QString title;
    QString content;
    QString retryText;
    std::function<QCoro::Task<bool>()> onRetry;
    std::optional<QString> value;
    QString editText;
    std::function<void(const QString&)> onValueChanged;
  };
  static constexpr qint64 kDebounceMs = 200;
  static inline const QString kDebounceTag = QStringLiteral("retryFunction");

  explicit RetryPopup(Options options, QWidget* parent = nullptr);

  bool isRetrying() const { return _retrying; }
  bool isEditing() const { return _editing; }
  std::optional<QString> shownValue() const { return _shown; }
  QSize sizeHint() const override;

 private:
  QCoro::Task<> _onRetry();
  void _refresh();

  Options _options;
  std::optional<QString> _shown;
  bool _retrying = false;
  bool _editing = false;
  QStackedWidget* _area = nullptr;
  QLabel* _value = nullptr;
  QLineEdit* _edit = nullptr;
};

}  // namespace landscape

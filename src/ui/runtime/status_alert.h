#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;

// The look of one kind of status alert.
struct StatusAlertStyle {
  QString objectName;
  QColor panel;
  QColor accent;
  char32_t icon;
  int maxLines;  // 0 = no limit
  bool iconAtTop;
};

// A modal alert: icon, bold message and an "OK" button that closes the top
// route with "ok". The barrier does not dismiss it and it never closes by itself.
class StatusAlertView : public QWidget {
  Q_OBJECT
 public:
  StatusAlertView(const StatusAlertStyle& style, const QString& message, int screenWidth, QWidget* parent = nullptr);
  QString message() const { return _message; }
  QString shownText() const;
  QPushButton* okButton() const { return _ok; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Escape, Enter and Return press OK, as on the dialog cards.
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  StatusAlertStyle _style;
  QString _message;
  QLabel* _label = nullptr;
  QPushButton* _ok = nullptr;
  int _width;
};

// Each show completes as soon as the dialog is open, not when it is closed.
class FailedAlert {
 public:
  static const StatusAlertStyle& style();
  // A failure of one's own; it takes the place of any stand-in still shown.
  static QCoro::Task<> show(QWidget* context, QString message);
  // Through the navigator of dialogNavigatorKey; fails when none is attached.
  static QCoro::Task<> showOnTopLevel(QString message);

  // A failure told on behalf of whoever asked (the HTTP layer's report of a failed request), on
  // the top level: nothing new when a stand-in with the same words is still shown. A failure
  // alert of one's own shown afterwards takes it down, so one failure shows one message; when
  // the stand-in held the store's own words (`storesWords`), they follow the asker's message on
  // a line of their own, so the store's reason is not lost.
  static QCoro::Task<> showStandIn(QString message, bool storesWords = false);
  // The same as a toast in the middle of the screen (the kiosk's way); a failure alert of one's
  // own takes it down too, so no toast lies over the alert.
  static void toastStandIn(QString message, bool storesWords = false);
  // Takes the stand-ins down: the asker tells the failure itself (in an alert of its own, under a
  // field, in a toast).
  static void withdrawStandIns();
  // The stand-in alerts still open.
  static int standInsShown();
};

class SuccessfulAlert {
 public:
  static const StatusAlertStyle& style();
  static QCoro::Task<> show(QWidget* context, QString message);
  static QCoro::Task<> showOnTopLevel(QString message);
};

class InfoAlert {
 public:
  static const StatusAlertStyle& style();
  static QCoro::Task<> show(QWidget* context, QString message);
  static QCoro::Task<> showOnTopLevel(QString message);
};

// Cuts a text to the lines that fit the width, ending the last kept line with "…".
QString elideToLines(const QString& text, const QFont& font, int width, int maxLines);

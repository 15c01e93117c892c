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
  static QCoro::Task<> show(QWidget* context, QString message);
  // Through the navigator of dialogNavigatorKey; fails when none is attached.
  static QCoro::Task<> showOnTopLevel(QString message);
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

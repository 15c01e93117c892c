#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/front_ends/landscape/pages/summary_page/summary_header/summary_page_filter/summary_page_filter.h"

class QFrame;
class QPushButton;
class QVBoxLayout;

namespace landscape {

// The view the summary page shows: "payout", "all", "open", "paid" or "void" ("all" at first).
// The page owns it; its header, table and footer follow it.
class SummaryDisplayFilter : public QObject {
  Q_OBJECT
 public:
  static inline const QString kPayout = QStringLiteral("payout");
  static inline const QString kAll = QStringLiteral("all");
  using QObject::QObject;
  const QString& value() const { return _value; }
  void setValue(const QString& value) {
    if (value == _value) return;
    _value = value;
    emit changed(_value);
  }

 signals:
  void changed(const QString& value);

 private:
  QString _value = kAll;
};

// One tab of the header: filled in the dark primary colour while its value is the view, white
// otherwise. A tap shows its view and filters the report by its status.
class SummaryHeaderButton : public QWidget {
  Q_OBJECT
 public:
  SummaryHeaderButton(QString label, QString value, int index, SummaryDisplayFilter* filter,
                      std::function<void()> onTap, QWidget* parent = nullptr);
  const QString& value() const { return _value; }
  bool isSelected() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString _label;
  QString _value;
  int _index;
  QPointer<SummaryDisplayFilter> _filter;
  std::function<void()> _onTap;
};

// The summary page's header: the band with the five view tabs and, outside the payout view,
// the print button; under the band, outside the payout view, the filter bar.
class SummaryHeader : public QWidget {
  Q_OBJECT
 public:
  struct Tab {
    QString labelKey;
    QString value;
  };
  static const QList<Tab>& tabs();

  SummaryHeader(SummaryDisplayFilter* filter, std::function<void()> onPrint, QWidget* parent = nullptr);
  SummaryPageFilter* filterBar() const { return _bar; }
  QPushButton* printButton() const { return _print; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _build();
  void _showView();
  void _tap(const QString& value);
  void _placePrint();

  QPointer<SummaryDisplayFilter> _filter;
  std::function<void()> _onPrint;
  QFrame* _band = nullptr;
  QFrame* _tabBar = nullptr;
  QPushButton* _print = nullptr;
  QVBoxLayout* _column = nullptr;
  QPointer<SummaryPageFilter> _bar;
};

}  // namespace landscape

#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "ui/shared_widgets/dialog_card.h"

class Button;
class QScrollArea;
class QVBoxLayout;

// One row of a choice list (tables, parties, orders, servers): its texts (a font size in the
// dialogs' units) in columns of given shares of the width, and a check mark in the last column when it is chosen. A chosen row is
// filled in the primary colour with white text; the others are white with text in the
// selection colour.
class ChoiceRow : public QAbstractButton {
  Q_OBJECT
 public:
  ChoiceRow(QStringList texts, QList<double> shares, bool markColumn, int fontSize, QWidget* parent = nullptr);
  bool isChosen() const { return _chosen; }
  void setChosen(bool chosen);
  const QStringList& texts() const { return _texts; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList _texts;
  QList<double> _shares;
  bool _mark;
  int _fontSize;
  bool _chosen = false;
};

// The card of the table operations' choice dialogs: a title band, lines of text under it, an
// optional header row, a list of given height (rows 10 apart) and the Done button.
class TableChoiceDialog : public DialogCard {
  Q_OBJECT
 public:
  TableChoiceDialog(QString key, QString title, QWidget* parent = nullptr);
  // The card's width on the screen of the moment.
  static int choiceDialogWidth();
  // The lengths of these dialogs are given for a 648-wide card and follow its width: pixels of
  // that many units.
  static double unit();
  static int px(double units);

  QLabel* addLine(const QString& text, const QString& key, int fontSize = 16);
  void addHeader(const QStringList& captions, const QList<double>& shares, int fontSize);
  // The list, `height` design units high; rows go in with addRow.
  void addList(const QString& key, int height);
  ChoiceRow* addRow(const QString& key, const QStringList& texts, const QList<double>& shares, bool markColumn);
  void clearRows();
  QList<ChoiceRow*> rows() const;
  // The Done button (text "done"), last.
  Button* addDone(const QString& key, std::function<void()> onPressed);
  Button* doneButton() const { return _done; }

 private:
  QScrollArea* _scroll = nullptr;
  QVBoxLayout* _rows = nullptr;
  Button* _done = nullptr;
};

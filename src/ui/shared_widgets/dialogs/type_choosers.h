#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <QCoro/QCoroTask>

#include "ui/shared_widgets/dialog_card.h"

class Button;
class QScrollArea;
class QVBoxLayout;

// The order-type chooser of the order header and the dine-in page: one row per order type, the
// chosen one filled; "OK" closes with the chosen type, and does nothing before a choice. "stay"
// reads as dine-in in a store with a dine-in floor section. Built again when the store data,
// the language or the scale change; the choice stays.
class OrderTypesView : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QStringList orderTypes;
    int radius = 5;  // text-scaled design units; the order header's dialog has 4
    // Room left and right of the dialog, in text-scaled design units (sideSpaceFor).
    int sideSpace = 40;
  };
  // What the order header offers, in this order; the dine-in page offers "to go" alone.
  static QStringList orderHeaderTypes() { return {"to go", "pickup", "delivery", "stay"}; }
  // 680 in the "pos" mode, 40 otherwise.
  static int sideSpaceFor(const QString& posMode) { return posMode == "pos" ? 680 : 40; }

  explicit OrderTypesView(Options options, QWidget* parent = nullptr);
  // Opens it on the navigator of `context` with the room beside it that the stored "posMode"
  // asks for; the chosen type, or nothing when it was closed by a tap outside.
  static QCoro::Task<std::optional<QString>> show(QWidget* context, QStringList orderTypes, int radius = 5);
  const QString& selectedType() const { return _selectedType; }
  // Whether the store in use has a floor section of the "dinein" kind.
  static bool hasDineIn();
  QSize sizeHint() const override;

 private:
  void _build();
  void _select(const QString& type);

  Options _o;
  QString _selectedType;
  QScrollArea* _scroll = nullptr;
  QVBoxLayout* _rowsLayout = nullptr;
  QList<Button*> _rows;
};

// The table-type chooser of the floor-plan editor: one row per table type, shown with a capital
// first letter; "OK" closes with the chosen type as it was given, or the empty text.
class TableTypesView : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QStringList tableTypes;
    int sideSpace = 600;  // text-scaled design units left and right of the dialog
  };
  explicit TableTypesView(Options options, QWidget* parent = nullptr);
  // Opens it on the navigator of `context`: the chosen type (the empty text from "OK" before a
  // choice), or nothing when it was closed by a tap outside.
  static QCoro::Task<std::optional<QString>> show(QWidget* context, QStringList tableTypes);
  const QString& selectedType() const { return _selectedType; }
  // "booth" is shown as "Booth".
  static QString sentenceCase(const QString& text);
  QSize sizeHint() const override;

 private:
  void _build();
  void _select(const QString& type);

  Options _o;
  QString _selectedType;
  QScrollArea* _scroll = nullptr;
  QVBoxLayout* _rowsLayout = nullptr;
  QList<Button*> _rows;
  Button* _ok = nullptr;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::OrderTypesView;
using ::TableTypesView;
}  // namespace landscape

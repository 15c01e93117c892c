#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace landscape {

// The travel modes of the route panels, as the maps services take them, and the row of their
// buttons: the chosen one filled in the theme's colour with white ink, the others in the dark
// primary colour on white.
class CustomerRouteModes : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kDriving = QStringLiteral("driving");
  static inline const QString kBicycling = QStringLiteral("bicycling");
  static inline const QString kWalking = QStringLiteral("walking");
  static QStringList modes() { return {kDriving, kBicycling, kWalking}; }

  // Buttons are named keyPrefix + "-" + mode.
  CustomerRouteModes(QString keyPrefix, std::function<void(const QString&)> onChosen, QWidget* parent = nullptr);
  void showMode(const QString& mode);
  QPushButton* button(const QString& mode) const;

 private:
  QString _prefix;
  std::function<void(const QString&)> _onChosen;
  QList<QPushButton*> _buttons;
};

// The panels' "Cancel" (white on black), which closes the panel through the address map state.
QPushButton* customerRouteCancel(QWidget* parent, const QString& key);

}  // namespace landscape

#pragma once

#include <QWidget>

#include <memory>

namespace landscape {

class InvalidLineMarker;
class MenuViewWidget;

// The right side of the taking-order page: the menu grid. The option panels that lie over it
// for a selected line come with their own screens; the side already keeps the flags that tell
// them to open again when another line is chosen.
class TakingOrderPageRight : public QWidget {
  Q_OBJECT
 public:
  explicit TakingOrderPageRight(std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent = nullptr);

  MenuViewWidget* menu() const { return _menu; }
  bool fullScreenPanelOpen() const { return _fullScreenOpen; }
  bool comboPanelOpen() const { return _comboOpen; }

 private:
  void _onSelection();

  MenuViewWidget* _menu = nullptr;
  bool _fullScreenOpen = true;
  bool _comboOpen = true;
};

}  // namespace landscape

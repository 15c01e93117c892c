#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace landscape {

class TerminalPageDropdown;
class TerminalPageSwitch;

// The Device tab: the ports of the caller-ID unit, second display and weight scale on the left;
// the line display's port and command set and the second display's signature on the right.
// An absent port shows the hint "Port"; "NONE" is a choice of its own.
class TerminalPageDeviceSetting : public QWidget {
  Q_OBJECT
 public:
  static const QStringList& portChoices();  // "NONE", "COM1" … "COM10", "USB", "UDP"

  explicit TerminalPageDeviceSetting(QWidget* parent = nullptr);

 private:
  void _refresh();
  QList<TerminalPageDropdown*> _ports;  // caller id, second display, weight scale, line display
  TerminalPageDropdown* _commandSet = nullptr;
  TerminalPageSwitch* _signature = nullptr;
};

}  // namespace landscape

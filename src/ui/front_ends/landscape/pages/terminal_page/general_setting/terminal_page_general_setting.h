#pragma once

#include <QWidget>

namespace landscape {

class TerminalPageTextInput;
class TerminalPageSwitch;
class TerminalPageDropdown;
class TerminalPageSettingTitle;

// The General tab: the General and Order sections on the left; Notification, Other and Home on
// the right. Each section follows its part of the held settings and writes one field at a time
// through the section's setter of PosTerminalSettings.
class TerminalPageGeneralSetting : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageGeneralSetting(QWidget* parent = nullptr);
};

// Branch name (read-only), terminal name, device id (read-only, the preference "deviceId") and
// the Google API key as a masked row.
class TerminalPageGeneralSettingGeneral : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageGeneralSettingGeneral(QWidget* parent = nullptr);

 private:
  void _refresh();
  TerminalPageSettingTitle* _title = nullptr;
  TerminalPageTextInput* _branch = nullptr;
  TerminalPageTextInput* _terminal = nullptr;
  TerminalPageTextInput* _device = nullptr;
  TerminalPageTextInput* _googleKey = nullptr;
};

class TerminalPageGeneralSettingOrder : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageGeneralSettingOrder(QWidget* parent = nullptr);

 private:
  void _refresh();
  TerminalPageSettingTitle* _title = nullptr;
  TerminalPageSwitch* _sendTime = nullptr;
  TerminalPageSwitch* _combinedSplits = nullptr;
};

// The sound switch; the continuous switch while the sound is on; the play count while the sound
// is on and not continuous.
class TerminalPageGeneralSettingNotification : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageGeneralSettingNotification(QWidget* parent = nullptr);

 private:
  void _refresh();
  TerminalPageSettingTitle* _title = nullptr;
  TerminalPageSwitch* _sound = nullptr;
  TerminalPageSwitch* _continuous = nullptr;
  TerminalPageDropdown* _playCount = nullptr;
};

// The destination after an order, and the stay-on-order switch whose off text names it.
class TerminalPageGeneralSettingOther : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageGeneralSettingOther(QWidget* parent = nullptr);

 private:
  void _refresh();
  TerminalPageSettingTitle* _title = nullptr;
  TerminalPageDropdown* _destination = nullptr;
  TerminalPageSwitch* _stay = nullptr;
};

class TerminalPageGeneralSettingHome : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPageGeneralSettingHome(QWidget* parent = nullptr);

 private:
  void _refresh();
  TerminalPageSettingTitle* _title = nullptr;
  TerminalPageSwitch* _autoLogout = nullptr;
};

}  // namespace landscape

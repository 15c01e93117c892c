#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "ui/runtime/page_base.h"

class QPushButton;
class QVBoxLayout;
class PosTerminalSettings;

namespace landscape {

class PosMainContent;
class TerminalPageFooter;

// The terminal settings page of route "/terminal": a band of seven tabs (General, Customization,
// Device, Payment, Server, Printer, Solutions) above the selected tab's content, and the footer
// with Reload POS, Cancel and Save, in the landscape frame.
//
// Every visit starts from the stored record: on the next turn of the event loop after the page
// is made, the held settings are reset to it (the tab bar alone shows until then), and 100 ms
// later an empty branch name is filled in from the stored branch and stored at once. The tabs
// write their changes into the held settings; only Save stores them. When the page goes without
// a Save that stored them (Cancel, the app bar's back or home, a reload, a sign-out), the unsaved
// values are dropped, so nothing of them is seen by the rest of the program. Only a tap on the
// tab bar changes the tab; every visit opens on the first one. A tab that is left reports what
// its text rows still hold back before it goes.
class TerminalPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kTabCount = 7;
  static constexpr int kTabBarHeight = 100;
  static constexpr qint64 kBranchFillInMs = 100;
  static const QStringList& tabKeys();

  explicit TerminalPage(QWidget* parent = nullptr);
  ~TerminalPage() override;

  PosMainContent* frame() const { return _frame; }
  TerminalPageFooter* footer() const { return _footer; }
  int currentTab() const { return _current; }
  QWidget* tabContent() const { return _content; }
  QPushButton* tabButton(int index) const { return _tabs.value(index); }
  bool isReset() const { return _reset; }
  void selectTab(int index);

 protected:
  // The tab bar in the current language, scale and theme; the tab shown and what was typed stay.
  void build() override { _restyleTabs(); }

 private:
  void _resetFromStorage();
  void _fillInBranchName();
  void _showTab();
  void _restyleTabs();

  std::weak_ptr<PosTerminalSettings> _settings;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QWidget* _tabBar = nullptr;
  QList<QPushButton*> _tabs;
  QVBoxLayout* _contentSlot = nullptr;
  QPointer<QWidget> _content;
  TerminalPageFooter* _footer = nullptr;
  int _current = 0;
  bool _reset = false;
};

}  // namespace landscape

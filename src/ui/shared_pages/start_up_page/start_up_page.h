#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "ui/runtime/page_base.h"
#include "utils/json.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class StoreServerDiscovery;

// The start-up page ("/start-up") brings a terminal into service after the cloud login, in two
// steps on one page: the branch (from the cloud login result), then the store server among the
// hosts of the local network that answer on the store server's port (the search runs from the
// moment the page is made). The chosen server is stored, the store data is loaded from it and
// the front end that "posMode" selects opens. After the demo account's login (no cloud login
// result, demo mode on, the demo store loaded) the branch step lists the demo branch, and
// choosing it opens the front end at once: the demo store has no server to pick. The page
// follows the design scale and the theme.
class StartUpPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kVisibleRows = 5;
  static constexpr int kRowHeight = 178;
  static constexpr int kTitleHeight = 96;
  static constexpr int kBoxWidth = 840;

  explicit StartUpPage(QWidget* parent = nullptr);

  // 0: the branch step, 1: the server step.
  int step() const;
  const QList<Json>& branches() const { return _branches; }
  StoreServerDiscovery* discovery() const { return _discovery; }

  // What a tap on a row does.
  void chooseBranch(int index);
  void chooseServer(const QString& address);
  // The refresh button of the server step.
  void refresh();

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<> _takeBranch(Json branch);
  QCoro::Task<> _setUpServer(QString address);
  QCoro::Task<> _openFrontEnd(bool connectEvents);
  QWidget* _box(const QString& key, const QString& title, QWidget* refresh, QScrollArea** list, QVBoxLayout** rows);
  void _fillBranches();
  void _fillServers();
  void _fitBox(QScrollArea* list, int rows);
  QWidget* _row(const QString& key, const QString& text, std::function<void()> onTap);

  bool _demo = false;
  QList<Json> _branches;
  QString _companyId;
  StoreServerDiscovery* _discovery = nullptr;
  QStackedWidget* _pages = nullptr;
  QScrollArea* _branchList = nullptr;
  QScrollArea* _serverList = nullptr;
  QVBoxLayout* _branchRows = nullptr;
  QVBoxLayout* _serverRows = nullptr;
  bool _busy = false;
};

#pragma once

#include <QCoro/QCoroTask>

#include "ui/runtime/page_base.h"

namespace handpos {

// The hand-held's start page ("/"): with a stored branch it registers the terminal, loads the
// store data and goes on to the passcode pad; without one, or when the data does not load, it
// goes to the cloud sign-in ("/login"). Each road replaces every page. A progress ring shows
// while the data loads.
class Home : public PageBase {
  Q_OBJECT
 public:
  explicit Home(QWidget* parent = nullptr);

  // True when the store data was loaded (and "/passcode" comes next).
  QCoro::Task<bool> _loadData();
  bool isLoading() const { return _loading; }

 protected:
  void build() override;

 private:
  void _goOn(const QString& path);
  bool _loading = false;
};

}  // namespace handpos

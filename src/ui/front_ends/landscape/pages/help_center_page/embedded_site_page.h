#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

#include "platform/embedded_web_view.h"
#include "ui/runtime/page_base.h"

class QPushButton;
class QStackedLayout;

namespace landscape {

// A full-screen page that shows one web site of ours in the embedded web view, with a round home
// button; a progress ring until the view is ready and the address is given. Without a view on
// this terminal, or when it cannot be readied, the ring stays; the home button still works. The
// page's colours and the home button follow the theme and the scale; the view is kept.
class EmbeddedSitePage : public PageBase {
  Q_OBJECT
 public:
  static constexpr char32_t kHomeGlyph = 62376;
  // The address of `path` on `base` (an http or https address), or nullopt.
  static std::optional<QUrl> siteUrl(const QString& base, const QString& path);

  bool isLoading() const { return _loading; }
  EmbeddedWebView* controller() const { return _controller.get(); }
  QPushButton* homeButton() const { return _home; }
  // Goes home: the whole stack becomes the main page.
  void goHome();

 protected:
  // `homeFromBottom`: the home button 150 from the bottom instead of 50 from the top.
  EmbeddedSitePage(QString key, bool homeFromBottom, QWidget* parent = nullptr);
  // Runs before the page goes home.
  virtual void aboutToLeave() {}
  // Readies the view and loads the address; false when nothing could be shown.
  QCoro::Task<bool> openSite(std::optional<QUrl> url);
  void resizeEvent(QResizeEvent* event) override;
  void build() override;

  std::unique_ptr<EmbeddedWebView> _controller;

 private:
  void _placeHome();

  QString _key;
  bool _homeFromBottom;
  bool _loading = true;
  QStackedLayout* _stack = nullptr;
  QPushButton* _home = nullptr;
};

// The knowledge base ("/help-center"): a new view every visit, loading the site anew.
class HelpCenterPage : public EmbeddedSitePage {
  Q_OBJECT
 public:
  static std::optional<QUrl> knowledgeUrl();
  explicit HelpCenterPage(QWidget* parent = nullptr);
};

}  // namespace landscape

#pragma once

#include <QJsonValue>
#include <QMetaObject>
#include <QUrl>
#include <QVariant>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "ui/shared_widgets/dialog_card.h"

class EmbeddedWebView;
class IconButton;
class QStackedLayout;
struct MenuMenuItem;

namespace landscape {

// The back office's page of one menu item, for quick changes, in a square pop-up with an
// embedded web view. While the page loads a spinner turns; the close glyph at the top right
// closes with nothing. The page's first message with a boolean "success" closes the pop-up:
// with "success" when it is true, with the message's "errorMessage" when it is false. Only the
// back office's own origin is heard, and nothing once the pop-up has closed.
class MenuItemBoPopup : public DialogCard {
  Q_OBJECT
 public:
  static constexpr const char* kPagePath = "/short-cut-operation-item";

  explicit MenuItemBoPopup(std::shared_ptr<MenuMenuItem> menuItem, QWidget* parent = nullptr);
  ~MenuItemBoPopup() override;

  // The side of the square: 1200 sp held between 280 and 770.
  static int side();
  // base + "/short-cut-operation-item/<company>/<branch>/<menu>/<menu item>", each segment
  // percent-encoded; none when the base is no web address or a segment is empty, "." or "..".
  static std::optional<QUrl> pageUrl(const QString& baseUrl, const QString& companyId, const QString& branchId,
                                     qint64 menuId, qint64 menuItemId);
  // The same from the flavour's back office, the stored branch's company and the stored branch id.
  static std::optional<QUrl> pageUrl(const MenuMenuItem& menuItem);
  // What one page message closes the pop-up with: "success", the value of "errorMessage" (none
  // when it is null or missing); std::nullopt for a message to ignore (null, no object, no
  // boolean "success").
  static std::optional<QVariant> answerFor(const QJsonValue& message);

  // Opens the pop-up on the navigator of `context`; its answer as above, nothing when closed.
  static QCoro::Task<QVariant> open(QWidget* context, std::shared_ptr<MenuMenuItem> menuItem);

  bool isLoading() const { return _loading; }
  // The page's messages are heard.
  bool isSubscribed() const { return bool(_subscription); }
  EmbeddedWebView* controller() const { return _controller.get(); }
  std::optional<QUrl> url() const { return _url; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<> _initialize();
  void _onMessage(const QJsonValue& message);
  void _finish(const QVariant& result);
  void _placeClose();

  std::shared_ptr<MenuMenuItem> _menuItem;
  std::optional<QUrl> _url;
  std::unique_ptr<EmbeddedWebView> _controller;
  QMetaObject::Connection _subscription;
  bool _loading = true;
  bool _started = false;
  bool _closed = false;
  int _side = 0;
  QWidget* _content = nullptr;
  QStackedLayout* _stack = nullptr;
  IconButton* _closeGlyph = nullptr;
};

}  // namespace landscape

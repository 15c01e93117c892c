/*
 * Cleans up a picture address, fetches the image in a coroutine tied to the owner and passes it to
 * a callback.
 */
#include "ui/front_ends/tablet/widgets/item_picture/item_picture.h"

#include <QPointer>
#include <QUrl>

#include "ui/runtime/menu_item_image_manager_utils.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

QCoro::Task<> _fetchInto(QPointer<QObject> owner, QUrl address, std::function<void(const QImage&)> show) {
  QImage picture;
  try {
    picture = co_await MenuItemImageManagerUtils::instance().getImage(address);
  } catch (const std::exception& e) {
    qCDebug(lcUi) << "tablet: an item picture could not be fetched:" << e.what();
  }
  // A failed fetch arrives here as a null picture. The owner is tested after the wait because the
  // callback may use it.
  if (!owner || picture.isNull() || !show) co_return;
  show(picture);
}

}  // namespace

void loadItemPicture(QObject* owner, const QString& url, std::function<void(const QImage&)> show) {
  if (!owner) return;
  QString text = url.trimmed();
  text.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QUrl address(text);
  // A relative address such as "img/a.png" has no scheme and is dropped before any fetch starts.
  if (text.isEmpty() || !address.isValid() || address.scheme().isEmpty()) return;
  spawn(_fetchInto(QPointer<QObject>(owner), address, std::move(show)), owner);
}

}  // namespace tablet

#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QObject;

namespace tablet {

// Fetches a menu item's picture through the program's picture cache and hands it to `show` once
// it is in, unless `owner` is gone by then. A backslash in the address counts as a slash (the
// store writes some addresses so); an address that is not a whole URL, a failed fetch or an empty
// picture shows nothing (the failure is logged at debug level). The tablet's menu cards, cart
// lines and the branded cards and options popup all load their pictures so.
void loadItemPicture(QObject* owner, const QString& url, std::function<void(const QImage&)> show);

}  // namespace tablet

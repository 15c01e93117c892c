#include "ui/runtime/icons.h"
#include "utils/json_text.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include "platform/asset_paths.h"
#include "utils/json.h"
#include "utils/log_categories.h"

IconProvider& IconProvider::instance() {
  static IconProvider provider;
  return provider;
}

IconProvider::IconProvider() { reload(); }

void IconProvider::reload() {
  // The drawings kept may be of files read before.
  QPixmapCache::clear();
  _files.clear();
  _byName.clear();
  QFile file(AssetPaths::path("icons/icon_font.json"));
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcUiruntime) << "icons: cannot read" << file.fileName();
    return;
  }
  const QByteArray data = file.readAll();
  const Json doc = parseJsonTextOrDiscarded(data.constData(), data.constData() + data.size());
  if (!doc.is_object()) {
    qCWarning(lcUiruntime) << "icons: icon_font.json is not a JSON object";
    return;
  }
  if (doc.contains("fallback") && doc["fallback"].is_string())
    _fallback = QString::fromStdString(doc["fallback"].get<std::string>());
  if (!doc.contains("glyphs") || !doc["glyphs"].is_object()) return;
  for (auto it = doc["glyphs"].begin(); it != doc["glyphs"].end(); ++it) {
    bool ok = false;
    const uint cp = QString::fromStdString(it.key()).toUInt(&ok, 16);
    if (!ok || !it->is_object() || !it->contains("file")) continue;
    _files.insert(char32_t(cp), QString::fromStdString((*it)["file"].get<std::string>()));
    if (it->contains("name") && (*it)["name"].is_string())
      _byName.insert(QString::fromStdString((*it)["name"].get<std::string>()), char32_t(cp));
  }
}

QString IconProvider::fileFor(char32_t codePoint) const {
  return AssetPaths::path("icons/" + _files.value(codePoint, _fallback));
}

QPixmap IconProvider::glyph(char32_t codePoint, int size, const QColor& tint, qreal dpr) const {
  return svg(fileFor(codePoint), QSize(size, size), tint, dpr);
}

QPixmap IconProvider::svg(const QString& assetPath, QSize size, const QColor& tint, qreal dpr) {
  // A button without room for an icon asks for none: nothing to read or draw.
  if (size.isEmpty() || dpr <= 0) return QPixmap();
  const QString path = assetPath.startsWith('/') ? assetPath : AssetPaths::path(assetPath);
  // Every page draws the same few icons each time it is built: a drawing once made is kept (the
  // pixmap is shared; a painter on it detaches its own copy).
  const QString key = QStringLiteral("pos-icon|%1|%2x%3|%4|%5")
                          .arg(path)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(tint.isValid() ? QString::number(tint.rgba(), 16) : QStringLiteral("-"))
                          .arg(dpr);
  QPixmap kept;
  if (QPixmapCache::find(key, &kept)) return kept;
  QSvgRenderer renderer(path);
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (renderer.isValid()) {
    QPainter p(&image);
    renderer.render(&p);
    if (tint.isValid()) {
      p.setCompositionMode(QPainter::CompositionMode_SourceIn);
      p.fillRect(image.rect(), tint);
    }
  } else {
    qCWarning(lcUiruntime) << "icons: cannot draw" << path;
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(dpr);
  // A drawing that failed is tried (and reported) again the next time.
  if (renderer.isValid()) QPixmapCache::insert(key, pixmap);
  return pixmap;
}

IconLabel::IconLabel(char32_t codePoint, int size, const QColor& tint, QWidget* parent)
    : QLabel(parent), _codePoint(codePoint), _tint(tint) {
  setFixedSize(size, size);
  setPixmap(IconProvider::instance().glyph(codePoint, size, tint, devicePixelRatioF()));
}

/*
 * Edits a tracker number key by key and makes the picture shown beside it, with an icon glyph
 * standing in when the picture file is absent.
 */
#include "ui/shared_pages/guest/tracker_number.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

#include "platform/asset_paths.h"
#include "ui/runtime/icons.h"
#include "ui/shared_widgets/kit_style.h"

namespace guest {
namespace {

constexpr char32_t kTrackerGlyph = 0xf319;  // shown when the tracker picture is not installed

}  // namespace

TrackerNumber::TrackerNumber(const QString& start) : _text(start) {}

bool TrackerNumber::key(QStringView key) {
  if (key == u"back") {
    if (_text.isEmpty()) return false;
    _text.chop(1);
    return true;
  }
  // Length is checked before adding: "1234" takes one more digit, "12345" takes none until "back"
  // shortens it.
  if (key.size() != 1 || key[0] < u'0' || key[0] > u'9' || _text.size() >= kMaxDigits) return false;
  _text += key[0];
  return true;
}

QWidget* trackerPicture(const QString& name, int side, QWidget* parent) {
  const QString picture = AssetPaths::path(TrackerNumber::kPicture);
  if (!QFile::exists(picture)) {
    auto* glyph = new IconLabel(kTrackerGlyph, side, KitStyle::ink(KitStyle::Ink::primary), parent);
    glyph->setObjectName(name);
    return glyph;
  }
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  // The proportions are kept, so a 200 by 100 picture with side 80 becomes 80 by 40 and is centred
  // in the label.
  image->setPixmap(QPixmap(picture).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  image->setAlignment(Qt::AlignCenter);
  return image;
}

}  // namespace guest

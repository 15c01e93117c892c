#pragma once

#include <QStringList>
#include <QWidget>

class AdCarousel;

namespace kiosk {

// The advertisement band at the top or the bottom of most kiosk pages. The store's banner
// pictures (type 2, in list order) are dealt between the two: the top band takes the first,
// third, fifth …, the bottom band the second, fourth …. Both bands are 300 units high whenever
// the store has any banner picture and take no height when it has none, so that the pages keep
// their layout; a band without pictures of its own is left empty.
class KioskAdBanner : public QWidget {
  Q_OBJECT
 public:
  enum class Place { top, bottom };
  static constexpr int kHeight = 300;
  static constexpr qint64 kTurnMs = 3000;
  static constexpr qint64 kSlideMs = 300;

  explicit KioskAdBanner(Place place, QWidget* parent = nullptr);

  // The banner pictures of the store data in force, in list order.
  static QStringList bannerUrls();
  // The share of a band.
  static QStringList urlsFor(Place place, const QStringList& all);

  const QStringList& urls() const { return _urls; }
  // Null when the band has no pictures of its own.
  AdCarousel* carousel() const { return _carousel; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QStringList _urls;
  AdCarousel* _carousel = nullptr;
};

class TopAd : public KioskAdBanner {
  Q_OBJECT
 public:
  explicit TopAd(QWidget* parent = nullptr) : KioskAdBanner(Place::top, parent) { setObjectName("TopAd"); }
};

class BottomAd : public KioskAdBanner {
  Q_OBJECT
 public:
  explicit BottomAd(QWidget* parent = nullptr) : KioskAdBanner(Place::bottom, parent) { setObjectName("BottomAd"); }
};

// The large total of the checkout pages: "Total" and the amount as currency in a box 672 units
// wide, outlined in the primary colour.
class TopTotalView : public QWidget {
  Q_OBJECT
 public:
  explicit TopTotalView(double amount, QWidget* parent = nullptr);
  QString text() const;

 private:
  class QLabel* _label = nullptr;
};

}  // namespace kiosk

#pragma once

#include <QPointer>
#include <QWidget>

#include "models/customer_screens/secondary_screen_service/secondary_screen_data.h"
#include "platform/app_theme.h"
#include "ui/runtime/page_base.h"

namespace presentation {

class SecondaryScreenOrderPreview;
class AdImages;

// The brand bar under the presentation display's order page: the brand mark, "Powered By
// brelmPOS" and the support telephone number, white on the primary colour, 45 high.
class SecondaryScreenOrderFooter : public QWidget {
  Q_OBJECT
 public:
  explicit SecondaryScreenOrderFooter(const AppTheme& theme, QWidget* parent = nullptr);
};

// The customer's view of the order being taken: the header with the clock, the order column
// (560 wide) beside the advertisement images, and the brand bar. It only shows data. It is built
// again for a new size or language, and in the new theme after a theme change; the images (and
// what they have loaded) are kept across.
class SecondaryScreenOrderPage : public PageBase {
  Q_OBJECT
 public:
  SecondaryScreenOrderPage(const SecondaryScreenData& data, const AppTheme& theme, QWidget* parent = nullptr);
  SecondaryScreenOrderPreview* preview() const { return _preview; }
  AdImages* adImages() const { return _ads; }

 protected:
  void build() override;
  void restyle() override;

 private:
  SecondaryScreenData _data;
  AppTheme _theme;
  QPointer<QWidget> _content;
  SecondaryScreenOrderPreview* _preview = nullptr;
  AdImages* _ads = nullptr;
};

}  // namespace presentation

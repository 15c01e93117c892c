#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/runtime/page_base.h"

class QGridLayout;
class QLabel;

namespace landscape {

class PosMainContent;

// One tile of the help page: a raised, rounded face with a white glyph on a primary circle (or
// a picture instead), a title and a line of description.
class HelpPageTile : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    char32_t glyph = 0;
    QImage picture;  // shown instead of the glyph's circle when set
    QString title;
    QString description;
    std::function<void()> onPress;
  };
  explicit HelpPageTile(Options options, QWidget* parent = nullptr);
  const Options& options() const { return _o; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Options _o;
};

// The ways to support ("/help"): the knowledge base, the store's devices, remote assistance
// (only when this installation has a remote-assistance program set), the support phone number
// and a QR code inviting to the support group, with the program's version in the four corners.
class HelpPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr char32_t kDesktopGlyph = 0xE016;
  static constexpr char32_t kLanGlyph = 0xE017;
  static constexpr char32_t kRemoteGlyph = 62252;
  static constexpr char32_t kPhoneGlyph = 62222;
  // The support group's invitation as a QR code `side` pixels square, the program's mark in its
  // centre (`mark` pixels); null without an invitation link.
  static QImage qrWithLogo(const QString& link, int side, int mark);
  static QString versionText();

  explicit HelpPage(QWidget* parent = nullptr);
  PosMainContent* frame() const { return _frame; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void build() override;

 private:
  void _placeVersions();

  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QGridLayout* _grid = nullptr;
  QList<QLabel*> _versions;
};

}  // namespace landscape

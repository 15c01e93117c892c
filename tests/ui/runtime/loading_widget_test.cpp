#include "ui/runtime/loading_widget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "runtime_test_support.h"
#include "ui/runtime/translations.h"
#include "utils/async/fake_clock.h"

namespace {

// A root with one button under the overlay, as a front end's frame would have.
struct Root {
  QWidget window;
  QPushButton* button;
  OverlayHost* host;
  int clicks = 0;
  Root() {
    window.resize(600, 400);
    button = new QPushButton("under", &window);
    button->setGeometry(0, 0, 600, 400);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    host = OverlayHost::install(&window);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void tap() { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(20, 20)); }
  // Clicks where the window would route it: the topmost widget at that point.
  void tapThrough() {
    QWidget* target = window.childAt(QPoint(20, 20));
    if (!target) target = &window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, QPoint(20, 20)));
  }
};

TEST(LoadingWidget, MaskDecidesWhetherTapsReachThePage) {
  Root root;
  LoadingWidget::showLoading();
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::loading);
  EXPECT_EQ(root.host->indicatorColor(), QColor("#056584"));
  EXPECT_TRUE(root.host->text().isEmpty());
  EXPECT_TRUE(root.host->hasShadow());
  root.tapThrough();
  EXPECT_EQ(root.clicks, 1) << "no mask: the page takes the tap";

  LoadingWidget::showLoading("Saving", AlertSink::MaskType::black, QColor(Qt::red));
  EXPECT_EQ(root.host->maskType(), AlertSink::MaskType::black);
  EXPECT_EQ(root.host->indicatorColor(), QColor(Qt::red));
  root.tapThrough();
  EXPECT_EQ(root.clicks, 1) << "black mask: the page takes no tap";
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::loading) << "a tap does not dismiss the panel";

  LoadingWidget::dismiss();
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::nothing);
  root.tapThrough();
  EXPECT_EQ(root.clicks, 2);
}

TEST(LoadingWidget, EmptyOverlayBlocksAndLaterLoadingLooksNormalAgain) {
  Root root;
  LoadingWidget::showEmptyOverlay();
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::emptyOverlay);
  EXPECT_FALSE(root.host->hasShadow());
  EXPECT_EQ(root.host->panel(), nullptr);
  root.tapThrough();
  EXPECT_EQ(root.clicks, 0);
  LoadingWidget::dismiss();
  LoadingWidget::showLoading();
  EXPECT_TRUE(root.host->hasShadow());
  EXPECT_EQ(root.host->indicatorColor(), QColor("#056584"));
  EXPECT_NE(root.host->findChild<QWidget*>("loadingIndicator"), nullptr);
  LoadingWidget::dismiss();
}

TEST(LoadingWidget, NewestWinsAndToastHidesItself) {
  FakeClock clock;
  ScopedClock installed(clock);
  Root root;
  QSignalSpy changes(root.host, &OverlayHost::changed);
  LoadingWidget::showLoading("busy", AlertSink::MaskType::clear);
  LoadingWidget::showMessage("Saved", 60);
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::toast);
  EXPECT_EQ(root.host->text(), "Saved");
  EXPECT_EQ(root.host->findChild<QWidget*>("loadingPanel"), nullptr) << "the panel was replaced";
  EXPECT_FALSE(root.host->blocksInput()) << "toasts let taps through";
  clock.advance(59);
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::toast);
  clock.advance(1);
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::nothing);

  LoadingWidget::showLoading("busy");
  LoadingWidget::showMessage("centre", 4000, AlertSink::ToastPosition::center);
  EXPECT_EQ(root.host->position(), AlertSink::ToastPosition::center);
  EXPECT_EQ(root.host->durationMs(), 4000);
  const QWidget* toast = root.host->panel();
  ASSERT_NE(toast, nullptr);
  EXPECT_NEAR(toast->geometry().center().y(), root.window.height() / 2, 2);
  LoadingWidget::dismiss();
  EXPECT_EQ(root.host->shown(), OverlayHost::Shown::nothing) << "dismiss hides the toast";
  const auto before = changes.count();
  LoadingWidget::dismiss();
  EXPECT_EQ(changes.count(), before) << "dismiss with nothing shown changes nothing";
}

TEST(LoadingWidget, ReloadUsesTheTranslatedTextOnABlackMask) {
  Root root;
  ASSERT_TRUE(Translations::instance().load());
  LoadingWidget::showReloadPOS();
  EXPECT_EQ(root.host->text(), i18n("reloadingPOS"));
  EXPECT_NE(root.host->text(), "reloadingPOS");
  EXPECT_EQ(root.host->maskType(), AlertSink::MaskType::black);
  LoadingWidget::dismiss();
}

TEST(LoadingWidget, HostStaysAboveChildrenAddedLater) {
  Root root;
  LoadingWidget::showLoading("x", AlertSink::MaskType::clear);
  auto* late = new QLabel("late page", &root.window);
  late->setGeometry(0, 0, 600, 400);
  late->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(root.window.childAt(QPoint(5, 5)), root.host);
  LoadingWidget::dismiss();
}

}  // namespace

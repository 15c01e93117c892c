#pragma once

// The guest front ends' road tests on the store road (tests/ui/app/store_road_support.h): the
// road started as a person starts the terminal, and what those tests do on its screens: find a
// shown widget by its name, tap it once it takes taps, pick in a drop-down, type as on a keyboard,
// read the store's order and its tickets, and keep a picture of each screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QThread>

#include <memory>
#include <utility>
#include <vector>

#include "models/order/order.h"
#include "services/store/order/order_service.h"
#include "ui/app/store_road_support.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"

class StoreRoadScreens : public ::testing::Test {
 protected:
  void TearDown() override {
    road.reset();
    for (const auto& [name, old] : _oldServices) {
      if (old.isNull()) qunsetenv(name);
      else qputenv(name, old);
    }
  }

  // The road of `mode` for the terminal `device`, started on a screen of `canvas`; the store
  // prints its tickets as text, as a landscape terminal's printer settings set it for the whole
  // store (PUT /v2/printer/print-method), so that the tickets read back line by line.
  void startRoad(const QString& mode, const QString& device, QSize canvas) {
    road = std::make_unique<store_road::StoreRoad>(mode, device);
    ASSERT_TRUE(road->ready()) << road->error().toStdString();
    ASSERT_EQ(road->local->call("PUT", "/v2/printer/print-method", Json{{"print-method", "text"}}, QStringLiteral("pos-1")).status,
              200);
    // The program's main picks the media back-end of its notification sounds before anything
    // else; the test program's own default would be another one, which cannot play them here.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // The services outside the store (the customer cloud, the device register, the pictures of
    // the store's logos) are out of reach on this road, as on a machine without the internet:
    // a loopback address where nothing listens, so that the test stays on this machine.
    for (const char* name : {"POS_CLOUD_HOST", "POS_OSTREL_BASE_URL", "POS_CORVANE_BASE_URL", "POS_ERECEIPT_BASE_URL",
                             "POS_LOGO_BASE_URL", "POS_VERIFICATION_BASE_URL", "POS_MAPS_BASE_URL"}) {
      _oldServices.push_back({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
      qputenv(name, qstrcmp(name, "POS_CLOUD_HOST") == 0 ? QByteArray("127.0.0.1:1") : QByteArray("http://127.0.0.1:1"));
    }
    ASSERT_TRUE(road->start(canvas)) << road->error().toStdString();
  }

  QWidget* app() const { return road ? road->window() : nullptr; }
  FrontEndRoot* frontEnd() const { return road ? road->frontEnd() : nullptr; }
  Navigator* nav() const { return road ? road->nav() : nullptr; }
  // The route on top: a page, a dialog or a sheet.
  QString top() const { return nav() && nav()->top() ? nav()->top()->name() : QString(); }
  bool atPage(const QString& name, int ms = 10000) const {
    return waitFor([&] { return top() == name; }, ms);
  }
  template <class Page>
  Page* page() const {
    return nav() && nav()->topPage() ? qobject_cast<Page*>(nav()->topPage()->widget()) : nullptr;
  }
  // The widget of that name that shows (a closed dialog's copy may linger), or nullptr.
  template <class T = QWidget>
  T* shown(const QString& name) const {
    if (!app()) return nullptr;
    for (T* w : app()->findChildren<T*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  QWidget* shownEnabled(const QString& name) const {
    if (!app()) return nullptr;
    for (QWidget* w : app()->findChildren<QWidget*>(name))
      if (w->isVisible() && w->isEnabled()) return w;
    return nullptr;
  }
  // How long a tap waits for its button: a store answer on a busy two-core machine redraws late.
  static constexpr int kTapWaitMs = 15000;
  // A tap on the widget of that name once it shows and takes taps.
  void tapShown(const QString& name) {
    waitFor([&] { return shownEnabled(name) != nullptr; }, kTapWaitMs);
    QWidget* target = shownEnabled(name);
    ASSERT_NE(target, nullptr) << name.toStdString() << " is not on the screen; shown: "
                               << store_road::shownNames(app()).toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
  }
  // A tap on the button `name` of the cart's row `row`. The rows are built again with every
  // answer of the store: the one on screen now, once it takes taps.
  void tapInRow(const QString& row, const QString& name) {
    QWidget* target = nullptr;
    ASSERT_TRUE(waitFor([&] {
      settle(50);
      QWidget* shownRow = shown(row);
      target = nullptr;
      if (shownRow)
        for (QWidget* w : shownRow->findChildren<QWidget*>(name))
          if (w->isVisible() && w->isEnabled()) target = w;
      return target != nullptr;
    }, kTapWaitMs)) << row.toStdString() << " " << name.toStdString() << " " << rowState(row, name).toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    settle(300);
  }
  // What keeps a row's button from a tap: each copy of the row, and the first ancestor that takes none.
  QString rowState(const QString& row, const QString& name) const {
    QStringList out;
    if (!app()) return QStringLiteral("no window");
    for (QWidget* r : app()->findChildren<QWidget*>(row)) {
      QString s = QStringLiteral("[row visible=%1 enabled=%2").arg(r->isVisible()).arg(r->isEnabled());
      for (QWidget* a = r->parentWidget(); a; a = a->parentWidget())
        s += QStringLiteral(" <%1:%2 v=%3 h=%4>").arg(QString::fromLatin1(a->metaObject()->className()), a->objectName()).arg(a->isVisible()).arg(a->isHidden());
      for (QWidget* w : r->findChildren<QWidget*>(name)) {
        s += QStringLiteral(" button visible=%1 enabled=%2 hidden=%3").arg(w->isVisible()).arg(w->isEnabled()).arg(w->isHidden());
        for (QWidget* a = w; a; a = a->parentWidget())
          if (!a->isEnabled() && (!a->parentWidget() || a->parentWidget()->isEnabled())) {
            s += QStringLiteral(" disabled at ") + a->metaObject()->className() + QLatin1Char(':') + a->objectName();
            break;
          }
      }
      out << s + QLatin1Char(']');
    }
    return QStringLiteral("top=") + top() + QLatin1Char(' ') + out.join(QLatin1Char(' '));
  }
  // A choice in a drop-down, as a person picks it from the list.
  static void pick(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCoreApplication::processEvents();
  }
  // A field emptied and typed into, key by key.
  static void typeInto(QLineEdit* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  static void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
  }
  void shot(const QString& name) {
    settle(50);
    road->screenshot(name);
  }
  QString failedAlert() const {
    if (!app()) return {};
    for (auto* alert : app()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return alert->shownText();
    return {};
  }
  QString toast() const { return OverlayHost::current() ? OverlayHost::current()->text() : QString(); }
  std::string serverLog() const { return road->local->log.join('\n').toStdString(); }

  // The first line of that item on the store's copy of the order, or null.
  Json lineAtStore(const QString& orderId, qint64 item) const {
    const std::optional<Json> order = road->storeOrder(orderId);
    if (!order) return Json();
    for (const Json& seat : (*order)["seatList"])
      for (const Json& line : seat["detailsList"])
        if (line.value("menuItemID", qint64(0)) == item) return line;
    return Json();
  }
  bool everyLineSent(const QString& orderId) const {
    const std::optional<Json> order = road->storeOrder(orderId);
    if (!order) return false;
    int lines = 0;
    for (const Json& seat : (*order)["seatList"])
      for (const Json& line : seat["detailsList"]) {
        ++lines;
        if (line.value("sendStatus", "") != "sent") return false;
      }
    return lines > 0;
  }
  // Each ticket's text, one text per ticket that came out whole. (Another program on this
  // machine printing to the same address, a road test of another test run, adds its own.)
  static QStringList ticketTexts(const FakePrinter& printer) {
    QStringList out;
    for (const FakePrinter::Connection& c : printer.connections())
      if (c.closedMs >= 0 && !c.bytes.isEmpty()) out.append(decodeEscPos(c.bytes).lines().join(u'\n'));
    return out;
  }
  // No ticket that names `item` names `other` too: each line went to its own printer.
  static void expectApart(const FakePrinter& printer, const QString& item, const QString& other) {
    for (const QString& ticket : ticketTexts(printer)) {
      if (ticket.contains(item)) {
        EXPECT_FALSE(ticket.contains(other)) << "each line goes to its own printer\n" << ticket.toStdString();
      }
    }
  }
  // The pictures of the picture tickets that came out whole.
  static QList<QImage> pictureTickets(const FakePrinter& printer) {
    QList<QImage> out;
    for (const FakePrinter::Connection& c : printer.connections())
      if (c.closedMs >= 0 && !c.bytes.isEmpty()) out.append(decodeEscPos(c.bytes).images());
    return out;
  }
  static int tickets(const FakePrinter& printer) { return int(store_road::ticketsAt(printer).size()); }
  static QString money(qint64 cents) { return QStringLiteral("$%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar('0')); }

  std::unique_ptr<store_road::StoreRoad> road;

 private:
  std::vector<std::pair<const char*, QByteArray>> _oldServices;
};

// The window set: each window made and loaded at its first use, once; made afresh after an
// unload, and never closed; the activity windows known as such, also while they unload.
#include "support/Windows.h"
#include "toolkit/Form.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <optional>

Q_DECLARE_METATYPE(tk::WindowId)

namespace {

void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class WindowSetTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture_.emplace(); }
  void cleanup() { fixture_.reset(); }

  void loadsOnceAndAfreshAfterUnload();
  void loadsOnceAndAfreshAfterUnload_data() { eachWindow_data(); }
  void closeIsRefused();
  void closeIsRefused_data() { eachWindow_data(); }
  void activityWindows();
  void activityWindows_data() { eachWindow_data(); }
  void readMeLoadsAfresh();
  void unloadAllLeavesNoWindow();

 private:
  static void eachWindow_data();
  std::optional<WindowFixture> fixture_;
};

void WindowSetTest::eachWindow_data() {
  QTest::addColumn<tk::WindowId>("id");
  QTest::addColumn<bool>("activity");
  QTest::newRow("board") << tk::WindowId::Board << true;
  QTest::newRow("Colors and Shapes") << tk::WindowId::ColorsShapes << true;
  QTest::newRow("ChalkBoard") << tk::WindowId::ChalkBoard << true;
  QTest::newRow("title") << tk::WindowId::Title << false;
  QTest::newRow("Read Me") << tk::WindowId::ReadMe << false;
}

void WindowSetTest::loadsOnceAndAfreshAfterUnload() {
  QFETCH(tk::WindowId, id);
  QVERIFY(!windows().isLoaded(id));
  QPointer<tk::Form> first = &windows().window(id);
  QCOMPARE(&windows().window(id), first.data());
  QCOMPARE(windows().ifLoaded(id), first.data());
  QVERIFY(!first->isVisible());  // loading does not show
  windows().unload(id);
  QVERIFY(!windows().isLoaded(id));
  windows().unload(id);  // not loaded: nothing happens
  deleteUnloaded();
  QVERIFY(first.isNull());
  tk::Form& again = windows().window(id);
  QCOMPARE(windows().ifLoaded(id), &again);
}

// A close asked of the native window, as Qt passes on a compositor's close request.
void WindowSetTest::closeIsRefused() {
  QFETCH(tk::WindowId, id);
  QPointer<tk::Form> form = &windows().window(id);
  form->show();
  QVERIFY(!form->windowHandle()->close());
  deleteUnloaded();
  QVERIFY(form);
  QVERIFY(form->isVisible());
  QCOMPARE(windows().ifLoaded(id), form.data());
}

// The title follows the activity windows' showing and hiding, the hide of their unloading
// included: by then the set no longer counts them as loaded, but still knows them.
void WindowSetTest::activityWindows() {
  QFETCH(tk::WindowId, id);
  QFETCH(bool, activity);
  tk::Form& form = windows().window(id);
  QCOMPARE(windows().isActivityWindow(&form), activity);
  form.show();
  bool activityAtHide = !activity;
  connect(&tk::FormWatch::instance(), &tk::FormWatch::ShownOrHidden, this, [&](tk::Form* f) {
    if (f == &form && !f->isVisible()) activityAtHide = windows().isActivityWindow(f);
  });
  windows().unload(id);
  QCOMPARE(activityAtHide, activity);
  disconnect(&tk::FormWatch::instance(), nullptr, this, nullptr);
  QVERIFY(!windows().isActivityWindow(nullptr));
}

// Read Me reads its file at load: a window made afresh reads it again.
void WindowSetTest::readMeLoadsAfresh() {
  windows().window(tk::WindowId::ReadMe);
  QCOMPARE(fixture_->messages().size(), 1);  // no instructions file
  windows().window(tk::WindowId::ReadMe);
  QCOMPARE(fixture_->messages().size(), 1);
  windows().unload(tk::WindowId::ReadMe);
  windows().window(tk::WindowId::ReadMe);
  QCOMPARE(fixture_->messages().size(), 2);
}

void WindowSetTest::unloadAllLeavesNoWindow() {
  windows().startUp();  // the board's start-up loads the title and both activity windows
  windows().window(tk::WindowId::ReadMe);
  for (const auto id : {tk::WindowId::Board, tk::WindowId::ColorsShapes, tk::WindowId::ChalkBoard,
                        tk::WindowId::Title, tk::WindowId::ReadMe})
    QVERIFY(windows().isLoaded(id));
  windows().unloadAll();
  for (const auto id : {tk::WindowId::Board, tk::WindowId::ColorsShapes, tk::WindowId::ChalkBoard,
                        tk::WindowId::Title, tk::WindowId::ReadMe})
    QVERIFY(!windows().isLoaded(id));
}

QTEST_MAIN(WindowSetTest)
#include "tst_windowset.moc"

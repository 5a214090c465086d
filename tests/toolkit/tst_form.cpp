// Windows: loading and unloading, size requests and screen filling, key preview.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <limits>

namespace {

// A window that counts its load and unload handlers.
class Probe : public tk::Form {
 public:
  static inline int loads = 0;
  static inline int unloads = 0;

  Probe() {
    box = new tk::TextBox(client());
    box->setObjectName(QStringLiteral("box"));
    box->setGeometry(10, 10, 40, 20);
    other = new tk::TextBox(client());
    other->setObjectName(QStringLiteral("other"));
    other->setGeometry(60, 10, 40, 20);
  }
  tk::TextBox* box;
  tk::TextBox* other;

 protected:
  void Form_Load() override { ++loads; }
  void Form_Unload() override { ++unloads; }
};

void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The test's one window, made and loaded at its first use, as the window set makes windows.
Probe* current = nullptr;

Probe& probe() {
  if (!current) {
    current = new Probe;
    current->setDetached([] { current = nullptr; });
    current->load();
  }
  return *current;
}

void unloadProbe() {
  if (current) current->unload();
}

Probe& startProbe() {
  Probe& form = probe();
  form.show();
  form.activateWindow();
  return form;
}

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void getLoadsOnce();
  void unloadedWindowLoadsAfresh();
  void closeIsRefused_data();
  void closeIsRefused();
  void showAndHideAreWatched();
  void sizeRequest_data();
  void sizeRequest();
  void fillScreenCentres_data();
  void fillScreenCentres();
  void pressOnADevicePixel_data();
  void pressOnADevicePixel();
  void keyPreviewSeesKeysFirst();
  void keyPreviewOff();
};

void FormTest::init() {
  Probe::loads = 0;
  Probe::unloads = 0;
}

void FormTest::cleanup() {
  unloadProbe();
  deleteUnloaded();
}

void FormTest::getLoadsOnce() {
  QVERIFY(!(current != nullptr));
  Probe& first = probe();
  Probe& again = probe();
  QCOMPARE(&first, &again);
  QCOMPARE(Probe::loads, 1);
  QVERIFY(!first.isVisible());  // loading does not show
  QCOMPARE(current, &first);
}

// Using a window after it was unloaded loads a new one, whose load handler runs again.
void FormTest::unloadedWindowLoadsAfresh() {
  QPointer<Probe> first = &probe();
  unloadProbe();
  QCOMPARE(Probe::unloads, 1);
  QVERIFY(!(current != nullptr));
  QVERIFY(current == nullptr);
  deleteUnloaded();
  QVERIFY(first.isNull());
  probe();
  QCOMPARE(Probe::loads, 2);
  unloadProbe();
  unloadProbe();  // not loaded: nothing runs
  QCOMPARE(Probe::unloads, 2);
}

void FormTest::closeIsRefused_data() {
  QTest::addColumn<bool>("nativeWindow");
  QTest::newRow("the widget's close") << false;
  // How Qt's wayland plugin passes a compositor's close request on.
  QTest::newRow("the native window's close") << true;
}

// Nobody closes a window of ours: it stays on the screen and loaded, its unload handler not run.
void FormTest::closeIsRefused() {
  QFETCH(bool, nativeWindow);
  Probe& form = startProbe();
  QVERIFY(form.isVisible());
  QVERIFY(!(nativeWindow ? form.windowHandle()->close() : form.close()));
  QCoreApplication::processEvents();
  deleteUnloaded();
  QVERIFY(current == &form);
  QVERIFY(form.isVisible());
  QVERIFY(form.windowHandle()->handle());
  QCOMPARE(Probe::unloads, 0);
  unloadProbe();
  QCOMPARE(Probe::unloads, 1);
}

// Every Show and Hide of a form is told, also the hide of its unloading; a hide of a window
// already hidden is not.
void FormTest::showAndHideAreWatched() {
  QSignalSpy told(&tk::FormWatch::instance(), &tk::FormWatch::ShownOrHidden);
  Probe& form = probe();
  form.hide();
  QCOMPARE(told.count(), 0);
  form.show();
  form.hide();
  form.show();
  unloadProbe();
  QCOMPARE(told.count(), 4);
  for (const QList<QVariant>& args : told) QCOMPARE(args.at(0).value<tk::Form*>(), &form);
}

void FormTest::sizeRequest_data() {
  QTest::addColumn<double>("width");   // twips asked
  QTest::addColumn<double>("height");
  QTest::addColumn<QSize>("granted");  // pixels, whole window; empty: the largest allowed
  QTest::newRow("a hundred screens") << 100.0 * 12000 << 100.0 * 12000 << QSize();
  QTest::newRow("a little wider than allowed") << 13000.0 << 3000.0 << QSize(-1, 200);
  QTest::newRow("smaller than the screen") << 3000.0 << 1500.0 << QSize(200, 100);
  QTest::newRow("zero") << 0.0 << 0.0 << QSize(1, 1);
  QTest::newRow("negative") << -4500.0 << -1.0 << QSize(1, 1);
  QTest::newRow("not a number") << std::nan("") << std::numeric_limits<double>::infinity() << QSize(1, -1);
}

// The request is cut to the screen and the window's frame; what was granted reads back at
// once, and holds once the window is shown with its frame.
void FormTest::sizeRequest() {
  QFETCH(double, width);
  QFETCH(double, height);
  QFETCH(QSize, granted);
  Probe& form = probe();
  form.setSize(width, height);
  const QSize read(form.Width() / 15, form.Height() / 15);
  const QSize screen = tk::screenTwips() / 15;
  // Where the request exceeds what is allowed: the screen and a frame's worth more.
  if (granted.width() > 0)
    QCOMPARE(read.width(), granted.width());
  else
    QVERIFY(read.width() > screen.width() && read.width() < screen.width() + 50);
  if (granted.height() > 0)
    QCOMPARE(read.height(), granted.height());
  else
    QVERIFY(read.height() > screen.height() && read.height() < screen.height() + 80);
  // Shown, the window has at least what was granted (a frame needs room of its own), and
  // the sizes read back are what it has.
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QSize shown = form.frameGeometry().size();
  QCOMPARE(QSize(form.Width(), form.Height()), shown * 15);
  if (read.width() > 10 && read.height() > 10) QCOMPARE(shown, read);
  QVERIFY(shown.width() >= read.width() && shown.height() >= read.height());
}

void FormTest::fillScreenCentres_data() {
  QTest::addColumn<bool>("shown");
  QTest::addColumn<bool>("fixed");
  QTest::newRow("before it is shown") << false << false;
  QTest::newRow("while shown") << true << false;
  QTest::newRow("full screen, before it is shown") << false << true;
  QTest::newRow("full screen, while shown") << true << true;
}

// A window with a frame gets the screen and its frame, centred, so its edges lie off the
// screen; a full-screen window (no control box) gets exactly the screen, at its corner.
void FormTest::fillScreenCentres() {
  QFETCH(bool, shown);
  QFETCH(bool, fixed);
  Probe& form = probe();
  if (fixed) form.setFixedNoControlBox();
  if (shown) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
  }
  form.fillScreen();
  const QSize screen = tk::screenTwips();
  if (fixed) {
    QCOMPARE(QSize(form.Width(), form.Height()), screen);
  } else {
    QVERIFY(form.Width() > screen.width() && form.Height() > screen.height());
    QVERIFY(form.Left() < 0 && form.Top() < 0);
  }
  QCOMPARE(form.Left(), (screen.width() - form.Width()) / 2);
  QCOMPARE(form.Top(), (screen.height() - form.Height()) / 2);
  // Shown, the frame takes its share of the granted size: it still lies centred. (Read at
  // once: the offscreen window system later pulls windows back onto the screen.)
  form.show();
  QCOMPARE(form.Left(), (screen.width() - form.Width()) / 2);
  QCOMPARE(form.Top(), (screen.height() - form.Height()) / 2);
  QCOMPARE(form.minimumSize() == form.maximumSize(), fixed);
  if (fixed) QCOMPARE(form.frameGeometry(), form.screen()->geometry());
}

void FormTest::pressOnADevicePixel_data() {
  QTest::addColumn<double>("x");     // where the press comes, in logical pixels
  QTest::addColumn<QString>("box");  // the control it belongs to
  QTest::newRow("the box's right device pixel at ratio 2") << 49.5 << "box";
  QTest::newRow("the next box's first pixel") << 60.0 << "other";
  QTest::newRow("a third of a pixel into the last, at ratio 1.5") << 49.67 << "box";
  QTest::newRow("just before the next box") << 59.9 << "nothing";
}

// At a device-pixel ratio above 1, a press comes at a fractional place: it belongs to the
// logical pixel that the device pixel is drawn for, never to the next one.
void FormTest::pressOnADevicePixel() {
  QFETCH(double, x);
  QFETCH(QString, box);
  Probe& form = startProbe();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QString pressed = QStringLiteral("nothing");
  for (tk::TextBox* b : {form.box, form.other})
    connect(b, &tk::TextBox::Click, &form, [&pressed, b] { pressed = b->objectName(); });
  form.other->setGeometry(60, 10, 40, 20);  // "box" covers 10..49, then a gap of the window
  const QPointF at = QPointF(form.client()->mapTo(&form, QPoint(0, 0))) + QPointF(x, 20.5);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, at, form.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &e);
  }
  QCOMPARE(pressed, box);
}

// The window's KeyDown comes before the control with the focus sees the key, and the key
// goes where the handler leaves the focus.
void FormTest::keyPreviewSeesKeysFirst() {
  Probe& form = probe();
  form.setKeyPreview(true);
  struct Seen {
    int code, shift;
    QString boxText;
  };
  QList<Seen> seen;
  connect(&form, &tk::Form::KeyDown, &form, [&](int code, int shift) {
    seen.append({code, shift, form.box->text()});
    tk::giveFocus(form.box);
  });
  form.show();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  form.other->setFocus();

  // Shift goes down first, and is a key of its own.
  QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_Q, QStringLiteral("Q"), Qt::ShiftModifier);
  QCOMPARE(seen.size(), 2);
  QCOMPARE(seen[0].code, 16);
  QCOMPARE(seen[1].code, 81);
  QCOMPARE(seen[1].shift, 1);
  QCOMPARE(seen[1].boxText, QString());
  QCOMPARE(form.box->text(), QStringLiteral("Q"));
  QCOMPARE(form.other->text(), QString());

  // A native window made anew (new window flags) keeps the preview.
  form.setFixedNoControlBox();
  form.show();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_Menu, QString(), {});
  QCOMPARE(seen.size(), 3);
  QCOMPARE(seen[2].code, 93);
}

void FormTest::keyPreviewOff() {
  Probe& form = probe();
  int keyDowns = 0;
  connect(&form, &tk::Form::KeyDown, &form, [&] { ++keyDowns; });
  form.show();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  form.other->setFocus();
  QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_Q, QStringLiteral("q"), {});
  QCOMPARE(keyDowns, 0);
  QCOMPARE(form.other->text(), QStringLiteral("q"));
}

QTEST_MAIN(FormTest)
#include "tst_form.moc"

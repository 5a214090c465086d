// The controls and the tables they are built from: clicks, the text box's change event,
// labels that size themselves, focus, colours and fonts.
#include "toolkit/MediaControl.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MultiLineBox.h"

#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

// Topmost first: "Top" lies over "Under" where they overlap; "Ring" is an outline over
// both; the frame holds "Inside".
constexpr tk::ControlSpec table[] = {
    {.name = "Ring", .kind = tk::Kind::Shape, .left = 600, .top = 150, .width = 2400, .height = 900,
     .border = 0x0000FFFF, .borderWidth = 3},
    {.name = "Top", .kind = tk::Kind::Label, .caption = "top", .left = 300, .top = 300, .width = 1500,
     .height = 600, .back = 0x0000FF00, .font = {"Arial", 12}},
    {.name = "Under", .kind = tk::Kind::Label, .caption = "under", .left = 900, .top = 300,
     .width = 1500, .height = 600, .back = 0x000000FF, .fore = 0x00FF0000},
    {.name = "Frame", .kind = tk::Kind::Frame, .left = 300, .top = 1200, .width = 2400, .height = 1200,
     .back = 0x00C0C0C0},
    {.name = "Inside", .kind = tk::Kind::Label, .caption = "in", .left = 150, .top = 150, .width = 600,
     .height = 300, .frame = "Frame"},
    {.name = "Gone", .kind = tk::Kind::Label, .left = 4500, .top = 300, .width = 600, .height = 600,
     .visible = false, .picture = ":/nothing/here.bmp", .pointer = ":/nothing/here.cur"},
    {.name = "Box", .kind = tk::Kind::TextBox, .left = 4500, .top = 1500, .width = 600, .height = 300},
    {.name = "System", .kind = tk::Kind::Label, .caption = "system", .left = 3300, .top = 2700, .width = 900,
     .height = 300, .fore = tk::systemTextColor},
    {.name = "Lines", .kind = tk::Kind::MultiLineBox, .caption = "one\r\ntwo", .left = 300, .top = 2700,
     .width = 1500, .height = 600},
    {.name = "Device", .kind = tk::Kind::Device, .left = 1950, .top = 2700, .width = 420, .height = 615,
     .visible = false},
};

// A menu bar: two menus in this order, one of them hidden, with their items.
constexpr tk::MenuSpec menus[] = {
    {.name = "First", .caption = "First menu"},
    {.name = "one", .caption = "One", .menu = "First"},
    {.name = "Hidden", .caption = "Hidden menu", .visible = false},
    {.name = "two", .caption = "Two", .menu = "First"},
    {.name = "three", .caption = "Three", .menu = "Hidden"},
};

// A window built from the table, its own text white.
struct Window {
  Window() {
    form.setBackColor(0x008080FF);
    // Qt widgets inherit their parent's palette, so this white would show in a control that did
    // not get a text colour of its own. controlsTakeTheDefaultTextColour and
    // rowKindsOfOtherControls rely on that.
    QPalette text = form.client()->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    form.client()->setPalette(text);
    tk::buildControls(form.client(), table);
    // 400 by 300 pixels are 6000 by 4500 twips, at 15 twips a pixel: room for every row of the
    // table and for bare window to the right of them.
    form.resize(400, 300);
    // Shown here because click() needs the native window, which windowHandle() returns only once
    // it has been created.
    form.show();
  }
  template <class T>
  T* get(const char* name) { return tk::control<T>(form.client(), name); }
  // Takes twips within the client area, as the table's rows do, and gives pixels within the whole
  // form, which is what a click on the native window needs.
  QPoint at(int xTwips, int yTwips) const {
    return form.client()->mapTo(&form, QPoint(tk::toPixels(xTwips), tk::toPixels(yTwips)));
  }
  // The click goes to the native window and not to a chosen widget, so the place alone decides
  // which control gets it.
  void click(int xTwips, int yTwips) { QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at(xTwips, yTwips)); }
  tk::Form form;
};

}  // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data fills the rows for
// the test whose name it extends, which then runs once per row.
class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void tableBuildsControls();
  void controlsTakeTheDefaultTextColour();
  void rowKindsOfOtherControls();
  void menuTableBuildsTheMenuBar();
  void clicksReachWhatLiesThere_data();
  void clicksReachWhatLiesThere();
  void doubleClickIsOneClick();
  void textBoxChangeNests();
  void labelSizesItselfFromItsNextCaption();
  void giveFocus_data();
  void giveFocus();
};

void ControlsTest::tableBuildsControls() {
  Window w;
  QCOMPARE(w.get<tk::Label>("Top")->geometry(), tk::twipsRect(300, 300, 1500, 600));
  auto* inside = w.get<tk::Label>("Inside");
  // The row's frame name makes the frame the parent, so the 150, 150 of "Inside" counts from the
  // frame's corner and not from the window's.
  QCOMPARE(inside->parentWidget(), w.get<tk::Frame>("Frame"));
  QCOMPARE(inside->geometry(), tk::twipsRect(150, 150, 600, 300));
  QVERIFY(w.get<tk::Label>("Gone")->isHidden());
  QCOMPARE(w.get<tk::Label>("Under")->palette().color(QPalette::WindowText), tk::toColor(0x00FF0000));
  // QFontInfo tells the font really in use, while font() tells the one asked for. The row asks for
  // Arial, so this holds only where the system answers that with Liberation Sans.
  QCOMPARE(QFontInfo(w.get<tk::Label>("Top")->font()).family(), QStringLiteral("Liberation Sans"));
  QCOMPARE(w.get<tk::Label>("Top")->font().pointSizeF(), 12.0);
}

// Controls show the toolkit's text colour, not the one the window writes its own text in.
void ControlsTest::controlsTakeTheDefaultTextColour() {
  Window w;
  const QColor standard = QApplication::palette().color(QPalette::WindowText);
  // Were the standard colour white too, the comparisons below could not tell it from an inherited
  // one.
  QVERIFY(standard != QColor(Qt::white));
  QCOMPARE(w.get<tk::Label>("Top")->palette().color(QPalette::WindowText), standard);
  // A text box draws its text in the palette's Text role, where a label uses WindowText.
  QCOMPARE(w.get<tk::TextBox>("Box")->palette().color(QPalette::Text),
           QApplication::palette().color(QPalette::Text));
  // The row of "Top" gives a back colour and no text colour: the one is applied while the other
  // stays at the default.
  QCOMPARE(w.get<tk::Label>("Top")->palette().color(QPalette::Window), tk::toColor(0x0000FF00));
}

// A row may ask for the system's window-text colour: it is read when the row is built, and
// the window's own white does not reach the control.
void ControlsTest::rowKindsOfOtherControls() {
  Window w;
  QCOMPARE(w.get<tk::Label>("System")->palette().color(QPalette::WindowText),
           QApplication::palette().color(QPalette::WindowText));
  auto* lines = w.get<tk::MultiLineBox>("Lines");
  // The line break reads back as the CR LF of the table, not as a bare line feed.
  QCOMPARE(lines->text(), QStringLiteral("one\r\ntwo"));
  QVERIFY(lines->isReadOnly());
  QCOMPARE(lines->geometry(), tk::twipsRect(300, 2700, 1500, 600));
  auto* device = w.get<MediaControl>("Device");
  QVERIFY(device->isHidden());
  QCOMPARE(device->focusPolicy(), Qt::ClickFocus);  // out of the tab order, as every window has it
}

void ControlsTest::menuTableBuildsTheMenuBar() {
  tk::Form form;
  tk::buildMenus(form.menuBar(), menus);
  const QList<QAction*> bar = form.menuBar()->actions();
  // Of the five rows, the three that name a menu become items of it; the other two become the
  // bar's menus. The hidden one keeps its place in the bar and is merely not visible.
  QCOMPARE(bar.size(), 2);
  QCOMPARE(bar[0]->objectName(), QStringLiteral("First"));
  QCOMPARE(bar[0]->text(), QStringLiteral("First menu"));
  QVERIFY(bar[0]->isVisible());
  QCOMPARE(bar[1]->objectName(), QStringLiteral("Hidden"));
  QVERIFY(!bar[1]->isVisible());
  auto* first = tk::control<QMenu>(&form, "First");
  QCOMPARE(first->menuAction(), bar[0]);
  // Items keep the table's order within their menu, though the row of "Hidden" stands between
  // "one" and "two".
  QCOMPARE(first->actions().size(), 2);
  QCOMPARE(first->actions()[0], tk::control<QAction>(&form, "one"));
  QCOMPARE(first->actions()[1]->text(), QStringLiteral("Two"));
  // A hidden menu is filled all the same, and its items can be found by name.
  QCOMPARE(tk::control<QMenu>(&form, "Hidden")->actions(), QList<QAction*>{tk::control<QAction>(&form, "three")});
}

void ControlsTest::clicksReachWhatLiesThere_data() {
  QTest::addColumn<QPoint>("at");  // twips
  QTest::addColumn<QString>("clicked");
  // "Top" spans 300 to 1800 across and "Under" 900 to 2400, so 1500 lies in both and the earlier
  // row wins; 2200 in the next row is past the end of "Top".
  QTest::newRow("where Top lies over Under") << QPoint(1500, 600) << "Top";
  QTest::newRow("Under alone") << QPoint(2200, 600) << "Under";
  // 610 twips is pixel 40, where the left line of "Ring" begins. At 1000 down, the labels have
  // ended (900) and the frame has not begun (1200), so the window is what lies beneath.
  QTest::newRow("an outline lets clicks through") << QPoint(610, 1000) << "window";
  QTest::newRow("outline over a label") << QPoint(610, 600) << "Top";
  // "Inside" starts at 300 + 150 = 450 across and 1200 + 150 = 1350 down, and ends at 1050 and
  // 1650.
  QTest::newRow("inside a frame") << QPoint(600, 1500) << "Inside";
  QTest::newRow("the frame itself") << QPoint(2000, 2000) << "Frame";
  QTest::newRow("empty window") << QPoint(5500, 3000) << "window";
  QTest::newRow("hidden label") << QPoint(4700, 500) << "window";
}

void ControlsTest::clicksReachWhatLiesThere() {
  QFETCH(QPoint, at);
  QFETCH(QString, clicked);
  Window w;
  QStringList clicks;
  // Every label is watched, the hidden one and the one in the frame included, so that a click
  // reaching the wrong control shows up by name.
  for (auto* label : w.form.findChildren<tk::Label*>())
    connect(label, &tk::Label::Click, &w.form, [&, label] { clicks << label->objectName(); });
  connect(w.get<tk::Frame>("Frame"), &tk::Frame::Click, &w.form, [&] { clicks << QStringLiteral("Frame"); });
  connect(w.form.client(), &tk::ClientArea::Click, &w.form, [&] { clicks << QStringLiteral("window"); });
  w.click(at.x(), at.y());
  // Comparing the whole list also proves that a click is told once: it does not go on to the frame
  // or window behind the control.
  QCOMPARE(clicks, QStringList{clicked});
}

void ControlsTest::doubleClickIsOneClick() {
  Window w;
  auto* top = w.get<tk::Label>("Top");
  QSignalSpy clicks(top, &tk::Label::Click);
  QSignalSpy doubles(top, &tk::Label::DblClick);
  QSignalSpy windowClicks(w.form.client(), &tk::ClientArea::Click);
  // This sends two presses and two releases. The second press must count as the DblClick and not
  // as another Click. At 600, 600 "Top" lies alone, as "Under" begins at 900.
  QTest::mouseDClick(w.form.windowHandle(), Qt::LeftButton, {}, w.at(600, 600));
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(doubles.count(), 1);
  QCOMPARE(windowClicks.count(), 0);
}

// Change comes at once, also from inside its own handler (nested), but not when the text is
// set to what it already holds.
void ControlsTest::textBoxChangeNests() {
  tk::TextBox box;
  QStringList seen;
  int depth = 0, deepest = 0;
  connect(&box, &tk::TextBox::Change, &box, [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    seen << box.text();
    // For "x" this empties the box and so raises Change again at depth 2. There the box is already
    // empty, so the same call changes nothing and the nesting ends.
    box.setText(QString());
    --depth;
  });
  box.setText(QStringLiteral("x"));
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  // The order shows that each handler run read the text of its own change.
  QCOMPARE(seen, (QStringList{"x", ""}));
  QCOMPARE(deepest, 2);
  QCOMPARE(box.text(), QString());
  box.setText(QString());
  QCOMPARE(seen.size(), 2);
}

void ControlsTest::labelSizesItselfFromItsNextCaption() {
  tk::Label label;
  label.setFont(QFont(QStringLiteral("Arial"), 36));
  label.setGeometry(tk::twipsRect(4545, 4860, 195, 825));
  label.setAutoSize(true);
  // Turning AutoSize on leaves the geometry as it was; only the next caption resizes the label.
  QCOMPARE(label.geometry(), tk::twipsRect(4545, 4860, 195, 825));
  label.setText(QStringLiteral("oh oh"));  // also through setText
  const int wide = label.width();
  QVERIFY(wide >= label.fontMetrics().horizontalAdvance(QStringLiteral("oh oh")));
  // A shorter caption must make the label narrower again, so the size follows the text both ways
  // while the top left corner stays put.
  label.setCaption(QStringLiteral("1"));
  QVERIFY(label.width() < wide);
  QCOMPARE(label.pos(), QPoint(tk::toPixels(4545), tk::toPixels(4860)));
  QVERIFY(label.height() >= label.fontMetrics().height());
}

void ControlsTest::giveFocus_data() {
  QTest::addColumn<QString>("which");
  QTest::addColumn<bool>("takes");
  QTest::newRow("shown control") << "shown" << true;
  QTest::newRow("hidden control") << "hidden" << false;
  QTest::newRow("control in a hidden frame") << "in hidden frame" << false;
  QTest::newRow("disabled control") << "disabled" << false;
  // Before the window is shown nothing can hold the focus yet, but the request is accepted and
  // must take effect once the window is active.
  QTest::newRow("window not shown yet") << "window hidden" << true;
}

// A control that cannot be seen never becomes the focus widget, where it would swallow keys.
void ControlsTest::giveFocus() {
  QFETCH(QString, which);
  QFETCH(bool, takes);
  tk::Form form;
  auto* start = new tk::TextBox(form.client());
  auto* target = new tk::TextBox(form.client());
  auto* frame = new tk::Frame(form.client());
  if (which == u"in hidden frame") {
    // Here the target is out of sight through its parent, so looking only at whether the control
    // itself was hidden would not be enough.
    target->setParent(frame);
    frame->hide();
  }
  if (which == u"hidden") target->hide();
  if (which == u"disabled") target->setEnabled(false);
  // Gives the focus a known holder, so that a refused request can be seen to leave it where it
  // was.
  start->setFocus();
  if (which != u"window hidden") {
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }
  QCOMPARE(tk::giveFocus(target), takes);
  // The late showing comes after giveFocus, to check that the window remembered the request.
  if (which == u"window hidden") {
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }
  QCOMPARE(QApplication::focusWidget(), takes ? target : start);
  // Sent to the native window, the key goes to whichever widget has the focus. After a refusal it
  // lands in the start box and the target stays empty.
  QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_K, QStringLiteral("k"), {});
  QCOMPARE(target->text(), takes ? QStringLiteral("k") : QString());
}

// Supplies main() with the QApplication that the widgets, palettes and focus checks need.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"

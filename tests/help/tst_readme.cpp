// The board's Help menu: the Read Me window with the instructions file, and the About box.
#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "help/ReadMeWindow.h"
#include "platform/MessageBox.h"
#include "support/LogLines.h"
#include "support/ProgramDir.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <optional>
#include <sys/stat.h>

namespace {

// What the box shows when inst.hin could not be loaded: 41 characters, counting the closing CR LF.
// It names inst.hlp, while the message below names inst.hin between double spaces; both are
// compared exactly.
const QString startingText = QStringLiteral("The file \"inst.hlp\" could not be found.\r\n");
const QString notFound = QStringLiteral("The file  'inst.hin'  could not be found");

// The test's windows, the board loaded.
struct Fixture : WindowFixture {
  // Base classes are constructed before members are initialized, so windows() is ready when this
  // runs.
  BoardWindow* board = &windows().board();

  // Goes through the menu action, as a user does, so the first call loads the window and a later
  // one shows that same window again. The lookup has to follow the trigger, and whatever the
  // window reads must be on disk before the first call.
  ReadMeWindow& instructions() {
    find<QAction>(board, "insthelp")->trigger();
    ReadMeWindow* window = static_cast<ReadMeWindow*>(windows().ifLoaded(tk::WindowId::ReadMe));
    Q_ASSERT(window);
    return *window;
  }
};

}  // namespace

// QTest calls init() and cleanup() around each data row, so a row gets its own fixture. The rows
// depend on that: a window reads its file only at its first load.
class TestReadMe : public QObject {
  Q_OBJECT
  std::optional<Fixture> f;

 private slots:
  void init() { f.emplace(); }
  void cleanup() { f.reset(); }

  // `lines` is the number of CR LF pairs plus one, since the text after the last pair is a line
  // too: the first row has three pairs and gives 4, the empty file has none and gives 1.
  void filePresent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::newRow("lines ending in CR LF") << QByteArray("Tikko\r\n\r\nFor parents:\r\nMenu Off.") << 4;
    // The space after \x01 also ends the escape; without it the `e` of `end` would be taken as a
    // hex digit.
    QTest::newRow("bytes above 127 and control bytes")
        << QByteArray("K\xe4se \xa9 \x80\x9f\xff\t\x01 end") << 1;
    QTest::newRow("empty file") << QByteArray() << 1;
    QTest::newRow("text that names inst.hlp") << startingText.toLatin1() << 2;
    // The row is added only if the assets folder holds the file, so the test also runs without it.
    QFile bundled(QStringLiteral(TIKKO_ASSETS_DIR "/inst.hin"));
    if (bundled.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = bundled.readAll();
      QTest::newRow("the bundled instructions") << bytes << int(bytes.count("\r\n")) + 1;
    }
  }
  void filePresent() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    f->dir().writeBytes(QStringLiteral("inst.hin"), bytes);

    ReadMeWindow& window = f->instructions();

    QVERIFY(f->messages().isEmpty());
    QVERIFY(window.isVisible());
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    QVERIFY(!window.isModal());
    // Each byte is one character, unchanged.
    const QString text = find<tk::MultiLineBox>(window, "Text1")->text();
    QCOMPARE(text.size(), bytes.size());
    // The cast keeps high bytes positive: \xe4 is compared as 228, where a signed char would give
    // -28.
    for (qsizetype i = 0; i < bytes.size(); ++i) QCOMPARE(text[i].unicode(), uchar(bytes[i]));
    QCOMPARE(find<tk::MultiLineBox>(window, "Text1")->document()->blockCount(), lines);
  }

  void boxIsReadOnlyAndScrolls() {
    QByteArray bytes;
    for (int i = 1; i <= 400; ++i) bytes += "Line " + QByteArray::number(i) + " of the instructions.\r\n";
    bytes += QByteArray(3000, 'w');  // one word wider than the box
    f->dir().writeBytes(QStringLiteral("inst.hin"), bytes);
    ReadMeWindow& window = f->instructions();
    tk::MultiLineBox* box = find<tk::MultiLineBox>(window, "Text1");

    box->setFocus();
    QTest::keyClicks(box, "typed");
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Backspace);
    // The document separates its lines with a bare LF, while text() gives back the CR LF pairs of
    // the file. Comparing both shows that no key changed anything in either view.
    QCOMPARE(box->toPlainText(), QString::fromLatin1(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(box->text(), QString::fromLatin1(bytes));

    // Polled, because the layout may settle only after some events have been handled.
    QTRY_VERIFY(box->verticalScrollBar()->maximum() > 0);
    QVERIFY(box->verticalScrollBar()->isVisible());
    QVERIFY(!box->horizontalScrollBar()->isVisible());
    // The long word is wrapped at the box's width, not cut off.
    QTRY_VERIFY(box->document()->lastBlock().layout()->lineCount() > 1);
  }

  void fileMissing() {
    // Set up before the window opens, since that is when the failure is logged.
    LogLines log("tikko.help");
    ReadMeWindow& window = f->instructions();
    QCOMPARE(f->messages(), QStringList{notFound});
    // The box names no reason: the log does, in one line.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines()[0].contains(QStringLiteral("No such file or directory: inst.hin")), qPrintable(log.lines()[0]));
    QCOMPARE(find<tk::MultiLineBox>(window, "Text1")->text(), startingText);
    QCOMPARE(find<tk::MultiLineBox>(window, "Text1")->text().size(), 41);
    QVERIFY(window.isVisible());

    // Done only hides the window. Opening it again finds the same one, and the count staying at 1
    // shows that a failed read is neither repeated nor reported twice.
    find<tk::Button>(window, "Command1")->click();
    ReadMeWindow& again = f->instructions();
    QCOMPARE(&again, &window);
    QCOMPARE(f->messages().size(), 1);
    QVERIFY(again.isVisible());
    QCOMPARE(find<tk::MultiLineBox>(again, "Text1")->text(), startingText);
  }

  void fileUnreadable_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");  // in the log's line
    QTest::newRow("a directory") << "directory" << "not a regular file";
    QTest::newRow("a named pipe") << "fifo" << "not a regular file";
    QTest::newRow("larger than 16 MiB") << "huge" << "too large";
  }
  // To the user, each kind looks like a missing file, with the same message and the same text; the
  // reason appears only in the log.
  void fileUnreadable() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QString path = f->dir().file(QStringLiteral("inst.hin"));
    if (kind == u"directory") {
      QVERIFY(QDir().mkdir(path));
    } else if (kind == u"fifo") {
      // A plain blocking open of a pipe that has no writer would wait forever, so this row also
      // shows that loading does not hang.
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
      QFile huge(path);
      QVERIFY(huge.open(QIODevice::WriteOnly));
      // One byte past the limit: 16777217.
      QVERIFY(huge.resize(16 * 1024 * 1024 + 1));  // sparse: nothing is written
    }

    LogLines log("tikko.help");
    ReadMeWindow& window = f->instructions();
    QCOMPARE(f->messages(), QStringList{notFound});
    QCOMPARE(find<tk::MultiLineBox>(window, "Text1")->text(), startingText);
    QVERIFY(window.isVisible());
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines()[0].startsWith(QStringLiteral("instructions: file: ") + why), qPrintable(log.lines()[0]));
  }

  // The file is read once: changing it later shows nothing new.
  void fileReadOnlyAtFirstLoad() {
    f->dir().writeBytes(QStringLiteral("inst.hin"), "first");
    ReadMeWindow& window = f->instructions();
    find<tk::Button>(window, "Command1")->click();
    f->dir().writeBytes(QStringLiteral("inst.hin"), "second");
    f->instructions();
    QCOMPARE(find<tk::MultiLineBox>(window, "Text1")->text(), QStringLiteral("first"));
  }

  void doneHides() {
    f->dir().writeBytes(QStringLiteral("inst.hin"), "Hello");
    BoardWindow& board = *f->board;
    // Shown first, so that the check for a visible board after Done means something.
    board.show();
    ReadMeWindow& window = f->instructions();
    const QString label1 = find<tk::Label>(board, "Label1")->text();

    QTest::mouseClick(find<tk::Button>(window, "Command1"), Qt::LeftButton);

    QVERIFY(!window.isVisible());
    QVERIFY(windows().isLoaded(tk::WindowId::ReadMe));
    QVERIFY(board.isVisible());
    QCOMPARE(find<tk::Label>(board, "Label1")->text(), label1);
  }

  void clickOnTextFocusesDone() {
    f->dir().writeBytes(QStringLiteral("inst.hin"), "Some instructions to read.");
    ReadMeWindow& window = f->instructions();
    // No widget has the application's focus until its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // A scroll area gets its mouse events through the viewport, so the click goes there.
    QTest::mouseClick(find<tk::MultiLineBox>(window, "Text1")->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), find<tk::Button>(window, "Command1"));

    // Sent to the window, not to the button, so the key ends up wherever the focus really is.
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    QVERIFY(!window.isVisible());
  }

  // The real box: titled with the program's name, an OK button only, one line of text.
  void aboutBox() {
    // With no hook the real box opens, and trigger() returns only once the box has been answered.
    platform::setMessageHook(nullptr);
    QString title, text;
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
    Qt::WindowModality modality = Qt::NonModal;
    // Runs inside the box's own event loop and tries again every 10 ms until the box is up. It
    // captures itself and the locals by reference, which holds because they outlive the blocked
    // trigger(). Everything is read before the click that closes the box.
    std::function<void()> answer = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        QTimer::singleShot(10, answer);
        return;
      }
      title = box->windowTitle();
      text = box->text();
      buttons = box->standardButtons();
      buttonCount = int(box->buttons().size());
      modality = box->windowModality();
      box->button(QMessageBox::Ok)->click();
    };
    // Queued before the trigger, because nothing after that line runs while the box is open.
    QTimer::singleShot(0, answer);

    find<QAction>(f->board, "aboutmenu")->trigger();

    QCOMPARE(title, QStringLiteral("Tikko"));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // standardButtons() leaves out custom buttons; the count would reveal one.
    QCOMPARE(buttonCount, 1);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(text, QStringLiteral("Tikko  by the Tikko team"));
  }
};

// Widgets need a full QApplication, which the guiless variant does not create.
QTEST_MAIN(TestReadMe)
#include "tst_readme.moc"

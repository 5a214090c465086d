// Typing on the board: keys sent through the board's window as the window system sends
// them, the result seen on the board and heard through the real engine.
#include "app/BoardWindow.h"
#include "board/BoardDir.h"
#include "media/AudioEngine.h"
#include "platform/MessageBox.h"
#include "support/Heard.h"
#include "support/Windows.h"

#include <QTest>
#include <optional>
#include <QWindow>
#include <memory>

namespace {

constexpr char unchanged[] = "before";

struct Expected {
  int slot = 0;  // 0: rejected
  QString caption;
};

// What a typed character should do, from the key map as a person reads it.
Expected expectedFor(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'a' && u <= u'z') return {u - u'a' + 1, QString(c.toUpper()) + u' ' + c};
  if (u >= u'A' && u <= u'Z') return {u - u'A' + 1, QString(c) + u' ' + c.toLower()};
  if (u == u'0') return {40, QStringLiteral("0")};
  if (u >= u'1' && u <= u'9') return {30 + (u - u'0'), QString(c)};
  const int shifted = QStringView(u"!@#$%^&*(").indexOf(c);
  if (shifted >= 0) return {31 + shifted, QString::number(shifted + 1)};
  return {};
}

int keyFor(QChar c) {
  const char16_t u = c.toUpper().unicode();
  return u < 0x7F ? int(u) : int(Qt::Key_unknown);
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();

  void typeCharacter_data();
  void typeCharacter();
  void applicationsKeyThenLetter();

 private:
  void type(int key, const QString& text, Qt::KeyboardModifiers modifiers = {});

  std::optional<WindowFixture> fixture_;
  const BoardDir* dir_ = nullptr;  // the fixture's
  BoardWindow* board_ = nullptr;
};

void KeyboardTest::initTestCase() {
  useManualAudio();
  auto dir = std::make_unique<BoardDir>();
  dir_ = dir.get();
  fixture_.emplace(std::move(dir));
  board_ = &fixture_->startUp();
  QVERIFY(QTest::qWaitForWindowExposed(board_));
}

void KeyboardTest::cleanupTestCase() {
  QVERIFY2(fixture_->messages().isEmpty(), qPrintable(fixture_->messages().join(u'\n')));
  fixture_.reset();
}

// Each case starts from an empty box, nothing playing, and a picture and caption that no
// keystroke gives.
void KeyboardTest::init() {
  find<tk::TextBox>(board_, "Text1")->setText(QString());
  listen(400);
  find<tk::Image>(board_, "Image1")->setPicture(QPixmap());
  find<tk::Image>(board_, "Image1")->setPictureSource(QLatin1String(unchanged));
  find<tk::Label>(board_, "Label1")->setCaption(QLatin1String(unchanged));
}

// QTest::keyClicks cannot send non-ASCII text; one key event with its text can.
void KeyboardTest::type(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QTest::sendKeyEvent(QTest::Click, board_->windowHandle(), Qt::Key(key), text, modifiers);
}

void KeyboardTest::typeCharacter_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("slot");
  QTest::addColumn<QString>("caption");
  const auto add = [](const QString& text, int key) {
    const Expected e = expectedFor(text.front());
    const QString name = QStringLiteral("'%1' %2").arg(text, e.slot ? QStringLiteral("speaks") : QStringLiteral("rejected"));
    QTest::newRow(qPrintable(name)) << text << key << e.slot
                                    << (e.slot ? e.caption : QString::fromLatin1(unchanged));
  };
  for (char16_t u = 0x20; u < 0x7F; ++u) add(QString(QChar(u)), keyFor(QChar(u)));
  add(QStringLiteral("é"), Qt::Key_Eacute);
  add(QStringLiteral("ä"), Qt::Key_Adiaeresis);
  add(QStringLiteral("ß"), Qt::Key_ssharp);
  add(QStringLiteral("ÿ"), Qt::Key_ydiaeresis);
  add(QStringLiteral("€"), Qt::Key_unknown);
  add(QStringLiteral("ж"), Qt::Key_unknown);
  add(QStringLiteral("\U0001F600"), Qt::Key_unknown);  // two UTF-16 units in a one-character box
}

void KeyboardTest::typeCharacter() {
  QFETCH(QString, text);
  QFETCH(int, key);
  QFETCH(int, slot);
  QFETCH(QString, caption);
  const bool capital = text.front().isUpper() && text.front().unicode() < 0x80;
  type(key, text, capital ? Qt::ShiftModifier : Qt::NoModifier);

  QCOMPARE(find<tk::TextBox>(board_, "Text1")->text(), QString());
  QCOMPARE(find<tk::Image>(board_, "Image1")->pictureSource(), dir_->picture("/TEDDY.ICO"));
  QCOMPARE(find<tk::Label>(board_, "Label1")->caption(), caption);
  if (slot == 0) {
    QVERIFY(playingSlots(*board_).empty());
    QCOMPARE(peak(listen(300)), 0.0f);
    return;
  }
  QCOMPARE(playingSlots(*board_), std::vector<int>{slot});
  const auto mix = listen(300);
  const int rate = AudioEngine::instance().sampleRate();
  const Match heard = findSound(mix, rate, dir_->wav(slot));
  QVERIFY2(heard.found, qPrintable(QStringLiteral("slot %1 not heard").arg(slot)));
  QVERIFY(heard.frame <= AudioEngine::instance().periodFrames());
  QCOMPARE(countSound(mix, rate, dir_->wav(slot)), 1);
}

// The Applications key leaves the box for sound slot 1's control, which has no context
// menu; the next key brings the focus back and is itself spoken.
void KeyboardTest::applicationsKeyThenLetter() {
  QTRY_COMPARE(QApplication::focusWidget(), find<tk::TextBox>(board_, "Text1"));
  type(Qt::Key_Menu, QString());
  QCOMPARE(QApplication::focusWidget(), board_->slot(1));
  QCOMPARE(find<tk::Label>(board_, "Label1")->caption(), QString::fromLatin1(unchanged));
  QVERIFY(playingSlots(*board_).empty());

  type(Qt::Key_B, QStringLiteral("b"));
  QCOMPARE(QApplication::focusWidget(), find<tk::TextBox>(board_, "Text1"));
  QCOMPARE(find<tk::Label>(board_, "Label1")->caption(), QStringLiteral("B b"));
  QCOMPARE(playingSlots(*board_), std::vector<int>{2});
  QVERIFY(findSound(listen(300), AudioEngine::instance().sampleRate(), dir_->wav(2)).found);
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"

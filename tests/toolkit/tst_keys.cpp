// Key codes: the physical key, whatever the shift.
#include "toolkit/Keys.h"

#include <QTest>

// Checks that tk::keyCodeOf turns a Qt key and its modifiers into the code of the physical key,
// and that tk::shiftState packs the modifiers into one number. Qt Test runs keyCode once for each
// row that keyCode_data adds, and the names given to QFETCH must match the column names.
class KeysTest : public QObject {
  Q_OBJECT

 private slots:
  void keyCode_data();
  void keyCode();
  void shiftState();
};

void KeysTest::keyCode_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<int>("code");
  QTest::newRow("a") << int(Qt::Key_A) << Qt::KeyboardModifiers() << 65;
  QTest::newRow("shifted A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 65;
  QTest::newRow("z") << int(Qt::Key_Z) << Qt::KeyboardModifiers() << 90;
  QTest::newRow("0") << int(Qt::Key_0) << Qt::KeyboardModifiers() << 48;
  // Qt names the character that Shift produced, not the key, so Key_Exclam has to come back as 49,
  // and ")" below as 48, the same code as the "0" row.
  QTest::newRow("! lies on 1") << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 49;
  QTest::newRow(") lies on 0") << int(Qt::Key_ParenRight) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 48;
  // The keypad modifier is what tells this 5 from the one in the digit row.
  QTest::newRow("keypad 5") << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 101;
  QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 106;
  QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << 112;
  QTest::newRow("F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers() << 123;
  QTest::newRow("Applications") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << tk::keyApplications;
  QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 27;
  QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << 9;
  QTest::newRow("space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 32;
  QTest::newRow("left Windows key") << int(Qt::Key_Meta) << Qt::KeyboardModifiers() << 91;
  QTest::newRow("semicolon and colon") << int(Qt::Key_Colon) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 186;
  // A code of 0 means that the key has none.
  QTest::newRow("accented letter has none") << int(Qt::Key_Eacute) << Qt::KeyboardModifiers() << 0;
  QTest::newRow("unknown key") << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << 0;
}

void KeysTest::keyCode() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(int, code);
  QCOMPARE(tk::keyCodeOf(key, modifiers), code);
}

void KeysTest::shiftState() {
  QCOMPARE(tk::shiftState({}), 0);
  QCOMPARE(tk::shiftState(Qt::ShiftModifier), 1);
  QCOMPARE(tk::shiftState(Qt::ControlModifier | Qt::AltModifier), 6);
  // Keypad and Meta add nothing to the state, so only Shift's 1 is left.
  QCOMPARE(tk::shiftState(Qt::ShiftModifier | Qt::KeypadModifier | Qt::MetaModifier), 1);
}

QTEST_APPLESS_MAIN(KeysTest)
#include "tst_keys.moc"

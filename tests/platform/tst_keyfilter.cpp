// The Windows key lock's decisions, key by key: what is held back and what reaches the board.
#include <QTest>

#include "platform/KeyFilter.h"

using platform::HookedKey;
using platform::KeyVerdict;
namespace vk = platform::virtualKey;
namespace flag = platform::hookFlag;

namespace {
// Feeds single key events to the filter and checks whether each is held back. A row gives the key
// code, the hook's flags, the state of Alt and Ctrl, and whether the window in front is ours. The
// rows fix these rules: Tab with Alt, Esc with Alt or Ctrl, and the Windows keys are held back
// over any program, while F4 with Alt is held back only over our own window. The codes here are
// Windows virtual keys that the rows expect to pass.
constexpr std::uint32_t letterA = 0x41, space = 0x20, f10 = 0x79, alt = 0x12, ctrl = 0x11,
                        applications = 0x5D, del = 0x2E;
}

class KeyFilterTest : public QObject {
  Q_OBJECT
 private slots:
  void decisions_data();
  void decisions();
};

// Column types must match the values exactly, which is why a row without flags says 0u and not 0.
void KeyFilterTest::decisions_data() {
  QTest::addColumn<quint32>("key");
  QTest::addColumn<quint32>("flags");
  QTest::addColumn<bool>("altHeld");
  QTest::addColumn<bool>("ctrlHeld");
  QTest::addColumn<bool>("ours");
  QTest::addColumn<bool>("heldBack");

  // What takes the child away.
  QTest::newRow("Alt+Tab, Alt in the flags") << vk::tab << flag::altDown << false << false << true << true;
  QTest::newRow("Alt+Tab, Alt only in the key state") << vk::tab << 0u << true << false << true << true;
  // The release is held back like the press, so no program sees half of the pair.
  QTest::newRow("Alt+Tab released") << vk::tab << (flag::altDown | flag::released) << true << false << true << true;
  QTest::newRow("Alt+Tab over another program") << vk::tab << flag::altDown << true << false << false << true;
  QTest::newRow("Alt+Esc") << vk::escape << flag::altDown << true << false << true << true;
  // The flags stay 0 here: Ctrl is told by the key state alone.
  QTest::newRow("Ctrl+Esc") << vk::escape << 0u << false << true << true << true;
  QTest::newRow("Ctrl+Esc over another program") << vk::escape << 0u << false << true << false << true;
  QTest::newRow("left Windows key") << vk::leftWindows << 0u << false << false << true << true;
  QTest::newRow("right Windows key released") << vk::rightWindows << flag::released << false << false << true << true;
  QTest::newRow("Windows key over another program") << vk::leftWindows << 0u << false << false << false << true;
  QTest::newRow("Alt+F4 to our window") << vk::f4 << flag::altDown << true << false << true << true;
  QTest::newRow("Alt+F4 to our window, Alt only in the flags") << vk::f4 << flag::altDown << false << false << true << true;

  // What the board, or the program in front, still gets.
  QTest::newRow("Alt+F4 to the volume program") << vk::f4 << flag::altDown << true << false << false << false;
  QTest::newRow("F4 alone") << vk::f4 << 0u << false << false << true << false;
  QTest::newRow("Ctrl+F4") << vk::f4 << 0u << false << true << true << false;
  QTest::newRow("Tab alone") << vk::tab << 0u << false << false << true << false;
  QTest::newRow("Ctrl+Tab") << vk::tab << 0u << false << true << true << false;
  QTest::newRow("Esc alone") << vk::escape << 0u << false << false << true << false;
  QTest::newRow("a letter") << letterA << 0u << false << false << true << false;
  QTest::newRow("Alt+letter for a menu") << letterA << flag::altDown << true << false << true << false;
  QTest::newRow("Alt itself") << alt << 0u << false << false << true << false;
  // Alt's own release has to get through even with Alt held, or the program in front would go on
  // believing it is down.
  QTest::newRow("Alt released") << alt << (flag::altDown | flag::released) << true << false << true << false;
  QTest::newRow("Ctrl itself") << ctrl << 0u << false << true << true << false;
  QTest::newRow("Alt+Space") << space << flag::altDown << true << false << true << false;
  QTest::newRow("F10") << f10 << 0u << false << false << true << false;
  QTest::newRow("Applications key") << applications << 0u << false << false << true << false;
  // Windows handles this combination itself, beyond the reach of a keyboard hook, so the filter
  // lets the key pass.
  QTest::newRow("Ctrl+Alt+Del's Del") << del << flag::altDown << true << true << true << false;
}

void KeyFilterTest::decisions() {
  QFETCH(quint32, key);
  QFETCH(quint32, flags);
  QFETCH(bool, altHeld);
  QFETCH(bool, ctrlHeld);
  QFETCH(bool, ours);
  QFETCH(bool, heldBack);
  // The values go in by position, and the last three are all bool: a changed order in HookedKey
  // would still compile and mix them up.
  const HookedKey hooked{key, flags, altHeld, ctrlHeld, ours};
  // Any verdict other than HoldBack counts as letting the key through.
  QCOMPARE(platform::filterKey(hooked) == KeyVerdict::HoldBack, heldBack);
}

QTEST_APPLESS_MAIN(KeyFilterTest)
#include "tst_keyfilter.moc"

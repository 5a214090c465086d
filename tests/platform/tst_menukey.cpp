// The Menu key while the key lock is set: the focused text box opens no context menu of its
// own, which would hold every key after it; once the lock is cleared the key works as usual.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "platform/MenuKeyGuard.h"

namespace {

// Sends the Menu key's request to `box` and says whether a popup menu came up; closes it.
bool menuKeyOpensMenu(QLineEdit& box) {
  bool opened = false;
  // The text box runs its menu's own event loop: look from inside it, then close it.
  QTimer::singleShot(0, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened = true;
      popup->close();
    }
  });
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&box, &request);
  QCoreApplication::processEvents();
  if (QWidget* popup = QApplication::activePopupWidget()) {
    opened = true;
    popup->close();
  }
  return opened;
}

}  // namespace

class MenuKeyTest : public QObject {
  Q_OBJECT
 private slots:
  void menuKeyHeldOnlyWhileLocked();
};

void MenuKeyTest::menuKeyHeldOnlyWhileLocked() {
  QLineEdit box;
  box.show();
  box.setFocus();
  QVERIFY(QTest::qWaitForWindowExposed(&box));

  QVERIFY2(menuKeyOpensMenu(box), "without the lock the text box's own menu opens");
  platform::holdMenuKey(true);
  QVERIFY(!menuKeyOpensMenu(box));
  platform::holdMenuKey(false);
  QVERIFY(menuKeyOpensMenu(box));
}

QTEST_MAIN(MenuKeyTest)
#include "tst_menukey.moc"

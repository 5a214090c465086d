#include "app/TitleWindow.h"

#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"
#include "platform/BackBuffer.h"
#include "platform/WindowFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

constexpr tk::ControlSpec title[] = {
    {.name = "Command1", .kind = tk::Kind::Button, .caption = "GoTo  Tikko",
     .left = 3690, .top = 5970, .width = 2355, .height = 495,
     .font = {"MS Sans Serif", 13.5}, .visible = false},
};

constexpr const char* titleBitmap = ":/stored/title.bmp";

constexpr tk::WindowId activityWindows[] = {tk::WindowId::Board, tk::WindowId::ColorsShapes,
                                            tk::WindowId::ChalkBoard};

}  // namespace

TitleWindow::TitleWindow(tk::Windows& windows) : windows_(windows) {
  setObjectName(QStringLiteral("Form4"));
  setCaption(QStringLiteral("Tikko  by the Tikko team"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setNoTaskBarButton();
  setGeometry(tk::twipsRect(1920, 1170, 8445, 6195));
  client()->setMouseTracking(true);

  // The title bitmap, from the design's top-left corner, at its own size times the zoom.
  picture_ = new tk::Image(client());
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setStretch(false);
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  picture_->setPicture(tk::readPicture(titleBitmap));
  picture_->move(client()->designOrigin());

  tk::buildControls(client(), title);
  goButton_ = tk::control<tk::Button>(this, "Command1");
  connect(client(), &tk::ClientArea::MouseMove, this, &TitleWindow::fitWindows);
  connect(goButton_, &tk::Button::MouseMove, this, &TitleWindow::fitWindows);
  connect(goButton_, &tk::Button::Click, this, &TitleWindow::goToTikko);
  // The title is painted until an activity window is on the screen over it: at start-up it is
  // the first thing the screen shows, while the board draws its first frame.
  connect(&tk::FormWatch::instance(), &tk::FormWatch::ShownOrHidden, this, [this](tk::Form* form) {
    if (windows_.isActivityWindow(form)) settleLater();
  });
}

// Its size is the screen's at once, before the window system has maximised it: the size
// that FitWindows centres on.
void TitleWindow::showTitle() {
  if (picture_->picture().isNull()) picture_->setPicture(tk::readPicture(titleBitmap));  // given back while covered
  released_ = false;
  if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
  // Mapped, the window is its back colour at once, never the black of an empty screen
  // while the picture is still on its way.
  platform::prepareBackBuffer(*this);
  platform::fillWhenMapped(windowHandle(), client()->palette().color(QPalette::Window));
  showMaximized();
}

// Qt draws a widget window and flushes its drawing while it handles the window's exposure.
// The window server handles one program's requests in the order they were sent, so the board
// mapped afterwards (through the window manager, which learns of it only then) covers a
// title already drawn; waiting for the server here would only hold the board back. (The
// window counts as exposed from its mapping on, before that exposure is handled.)
void TitleWindow::waitUntilDrawn(int mostMilliseconds) {
  QWindow* native = windowHandle();
  if (!isVisible() || !native) return;
  exposureHandled_ = false;
  native->installEventFilter(this);
  QElapsedTimer clock;
  clock.start();
  QTimer wake;  // the wait below returns at least this often
  wake.start(10);
  while (!exposureHandled_ && isVisible() && windowHandle() == native && clock.elapsed() < mostMilliseconds)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  if (windowHandle() == native) native->removeEventFilter(this);
}

void TitleWindow::showButton() { goButton_->show(); }

// Maximised on the screen as it is now, the picture at the zoom from the design's corner.
void TitleWindow::screensFollowed() {
  picture_->setPicture(picture_->picture());
  picture_->move(client()->designOrigin());
  if (isVisible())
    if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
}

void TitleWindow::fitWindows() {
  const QSize screen = tk::screenTwips();
  // Each window centres on the title window's size, not its own.
  const auto fit = [&](tk::Form& form) {
    form.setSize(float(screen.width()) * 100.0f, float(screen.height()) * 100.0f);
    form.setPlace((screen.width() - Width()) / 2, (screen.height() - Height()) / 2);
  };
  for (const tk::WindowId id : activityWindows) fit(windows_.window(id));
  goButton_->show();
}

void TitleWindow::goToTikko() {
  windows_.window(tk::WindowId::ChalkBoard).show();
  windows_.window(tk::WindowId::ColorsShapes).show();
  tk::Form& board = windows_.window(tk::WindowId::Board);
  board.show();
  board.raise();
  board.activateWindow();
}

// Windows switch by hiding one and showing another in the same handler: deciding once the
// event loop runs again sees where the switch ends, and never brings the title back between.
void TitleWindow::settleLater() {
  if (settling_) return;
  settling_ = true;
  QTimer::singleShot(0, this, &TitleWindow::settle);
}

// The title goes only once a window covering it is on the screen, so that the screen never
// shows the desktop in between; a window shown but not exposed yet settles again when it is.
void TitleWindow::settle() {
  settling_ = false;
  if (isUnloading()) return;
  bool shown = false;
  bool onScreen = false;
  for (const tk::WindowId id : activityWindows) {
    tk::Form* form = windows_.ifLoaded(id);
    if (!form || form->isUnloading() || !form->isVisible() || form->isMinimized()) continue;
    shown = true;
    QWindow* native = form->windowHandle();
    if (native && native->isExposed())
      onScreen = true;
    else if (native)
      native->installEventFilter(this);
  }
  if (onScreen && isVisible()) {
    released_ = true;
    hide();  // a destroyed window that was not hidden first still counts as shown
    // A new native window is maximised only by a change of state: showTitle makes one.
    setWindowState(Qt::WindowNoState);
    destroy();  // the native window and its back buffer go; showing makes new ones
    picture_->setPicture(QPixmap());  // and the bitmap, read again then
  } else if (!shown && released_) {
    showTitle();
  }
}

bool TitleWindow::eventFilter(QObject* watched, QEvent* event) {
  // Our own window's exposure, while start-up waits for it: it is handled once the event
  // returns, and the title drawn.
  if (watched == windowHandle()) {
    if (event->type() == QEvent::Expose && windowHandle()->isExposed()) exposureHandled_ = true;
    return tk::Form::eventFilter(watched, event);
  }
  if (event->type() == QEvent::Expose && watched->isWindowType()) {
    watched->removeEventFilter(this);
    settleLater();
  }
  return tk::Form::eventFilter(watched, event);
}

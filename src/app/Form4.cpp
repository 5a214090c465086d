#include "app/Form4.h"

#include "app/Form1.h"
#include "chalkboard/Form3.h"
#include "colors_shapes/Form2.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"

#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

constexpr tk::ControlSpec title[] = {
    {.name = "Command1", .kind = tk::Kind::Button, .caption = "GoTo  Tikko",
     .left = 3690, .top = 5970, .width = 2355, .height = 495,
     .font = {"MS Sans Serif", 13.5}, .visible = false},
};

bool isActivityWindow(const tk::Form* form) {
  return qobject_cast<const Form1*>(form) || qobject_cast<const Form2*>(form) ||
         qobject_cast<const Form3*>(form);
}

}  // namespace

Form4::Form4() {
  setObjectName(QStringLiteral("Form4"));
  setCaption(QStringLiteral("Tikko  by the Tikko team"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setNoTaskBarButton();
  setGeometry(tk::twipsRect(1920, 1170, 8445, 6195));
  client()->setMouseTracking(true);

  picture = new tk::Image(client());
  picture->setObjectName(QStringLiteral("picture"));
  picture->setStretch(false);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  picture->setPicture(tk::readPicture(QStringLiteral(":/stored/title.bmp")));
  picture->move(0, 0);

  tk::buildControls(client(), title);
  Command1 = tk::control<tk::Button>(this, "Command1");
  connect(client(), &tk::ClientArea::MouseMove, this, &Form4::FitWindows);
  connect(Command1, &tk::Button::MouseMove, this, &Form4::FitWindows);
  connect(Command1, &tk::Button::Click, this, &Form4::Command1_Click);
  connect(&tk::FormWatch::instance(), &tk::FormWatch::ShownOrHidden, this, [this](tk::Form* form) {
    if (!isActivityWindow(form)) return;
    // From the moment one of them shows, the title is not painted any more: at start-up the
    // board comes up before the title's first paint, which then never happens.
    if (form->isVisible()) setUpdatesEnabled(false);
    settleLater();
  });
}

// Its size is the screen's at once, before the window system has maximised it: the size
// that FitWindows centres on.
void Form4::showTitle() {
  released_ = false;
  setUpdatesEnabled(true);
  if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
  showMaximized();
}

void Form4::FitWindows() {
  const QSize screen = tk::screenTwips();
  // Each window centres on the title window's size, not its own.
  const auto fit = [&](tk::Form& form) {
    form.setSize(float(screen.width()) * 100.0f, float(screen.height()) * 100.0f);
    form.setPlace((screen.width() - Width()) / 2, (screen.height() - Height()) / 2);
  };
  fit(tk::Forms::get<Form1>());
  fit(tk::Forms::get<Form2>());
  fit(tk::Forms::get<Form3>());
  Command1->show();
}

void Form4::Command1_Click() {
  tk::Forms::get<Form3>().show();
  tk::Forms::get<Form2>().show();
  Form1& board = tk::Forms::get<Form1>();
  board.show();
  board.raise();
  board.activateWindow();
}

// Windows switch by hiding one and showing another in the same handler: deciding once the
// event loop runs again sees where the switch ends, and never brings the title back between.
void Form4::settleLater() {
  if (settling_) return;
  settling_ = true;
  QTimer::singleShot(0, this, &Form4::settle);
}

// The title goes only once a window covering it is on the screen, so that the screen never
// shows the desktop in between; a window shown but not exposed yet settles again when it is.
void Form4::settle() {
  settling_ = false;
  if (isUnloading()) return;
  bool shown = false;
  bool onScreen = false;
  for (tk::Form* form : {static_cast<tk::Form*>(tk::Forms::ifLoaded<Form1>()),
                         static_cast<tk::Form*>(tk::Forms::ifLoaded<Form2>()),
                         static_cast<tk::Form*>(tk::Forms::ifLoaded<Form3>())}) {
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
  } else if (!shown) {
    setUpdatesEnabled(true);
    if (released_) showTitle();
  }
}

bool Form4::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched->isWindowType()) {
    watched->removeEventFilter(this);
    settleLater();
  }
  return tk::Form::eventFilter(watched, event);
}

#include "app/Form4.h"

#include "app/Form1.h"
#include "chalkboard/Form3.h"
#include "colors_shapes/Form2.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"

#include <QScreen>

namespace {

constexpr tk::ControlSpec title[] = {
    {.name = "Command1", .kind = tk::Kind::Button, .caption = "GoTo  Tikko",
     .left = 3690, .top = 5970, .width = 2355, .height = 495,
     .font = {"MS Sans Serif", 13.5}, .visible = false},
};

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
}

// Its size is the screen's at once, before the window system has maximised it: the size
// that FitWindows centres on.
void Form4::showTitle() {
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

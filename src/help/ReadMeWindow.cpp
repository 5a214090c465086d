#include "help/ReadMeWindow.h"

#include "platform/MessageBox.h"
#include "toolkit/ControlTable.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// Shown when the instructions cannot be read (it names the file of an older release).
constexpr char startingText[] = "The file \"inst.hlp\" could not be found.\r\n";

constexpr tk::ControlSpec readMeControls[] = {
    {.name = "Command1", .kind = tk::Kind::Button, .caption = "Done",
     .left = 720, .top = 5460, .width = 7785, .height = 1155, .font = {"MS Sans Serif", 18}},
    {.name = "Text1", .kind = tk::Kind::MultiLineBox, .caption = startingText,
     .left = 120, .top = 90, .width = 8865, .height = 5235, .font = {"MS Sans Serif", 9.75}},
};

// Instructions are a few pages: a larger file is not ours, and refusing it keeps a stray
// file from filling the memory and the box.
constexpr qint64 maxInstructionsBytes = 16 * 1024 * 1024;

// The whole file, each byte one character; nothing when any step fails.
std::optional<QString> readInstructions() {
  // The bare name is looked up in the current directory, the program directory.
  const QString name = QStringLiteral("inst.hin");
  // Only a plain file: opening a pipe of that name would wait for a writer for ever.
  if (!QFileInfo(name).isFile()) return std::nullopt;
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const qint64 n = file.size();
  if (n > maxInstructionsBytes) return std::nullopt;
  const QByteArray bytes = file.read(n);
  if (bytes.size() != n) return std::nullopt;
  return QString::fromLatin1(bytes);
}

}  // namespace

ReadMeWindow::ReadMeWindow() {
  setObjectName(QStringLiteral("ReadMe"));
  setCaption(QStringLiteral("Read Me"));
  setFixedNoControlBox();
  // Its size as designed, zoomed: the window manager need not grant the maximised state.
  setDesignGeometry(765, 855, 9075, 6825);

  tk::buildControls(client(), readMeControls);
  done_ = tk::control<tk::Button>(this, "Command1");
  text_ = tk::control<tk::MultiLineBox>(this, "Text1");
  // A focused "Done" is pressed by Enter too, as by the space bar.
  done_->setAutoDefault(true);

  connect(done_, &tk::Button::Click, this, &ReadMeWindow::hide);
  connect(text_, &tk::MultiLineBox::Click, this, [this] { done_->setFocus(); });
}

void ReadMeWindow::showInFront() {
  showMaximized();
  raise();
  activateWindow();
}

void ReadMeWindow::Form_Load() {
  if (const auto text = readInstructions())
    text_->setText(*text);
  else
    platform::showMessage(QStringLiteral("The file  'inst.hin'  could not be found"));
}

#include "help/ReadMeWindow.h"

#include "platform/MessageBox.h"
#include "files/SafeFile.h"
#include "toolkit/ControlTable.h"

#include <QLoggingCategory>
#include <algorithm>
#include <optional>

namespace {

// One warning when the instructions cannot be read, with the reason: the box only says that
// the file could not be found.
Q_LOGGING_CATEGORY(lcHelp, "tikko.help", QtWarningMsg)

// Shown when the instructions cannot be read (it names the file of an older release).
constexpr char startingText[] = "The file \"inst.hlp\" could not be found.\r\n";

constexpr tk::ControlSpec readMeControls[] = {
    {.name = "Command1", .kind = tk::Kind::Button, .caption = "Done",
     .left = 720, .top = 5460, .width = 7785, .height = 1155, .font = {"MS Sans Serif", 18}},
    {.name = "Text1", .kind = tk::Kind::MultiLineBox, .caption = startingText,
     .left = 120, .top = 90, .width = 8865, .height = 5235, .font = {"MS Sans Serif", 9.75}},
};

// The box lays a line out in time that grows with the square of its longest word, and keeps
// half a kilobyte for each line: a megabyte without a break would freeze it for minutes, and
// a file of nothing but line breaks fill 60 MB. So a line longer than ReadMeWindow::longestLine is
// cut into lines of at most that many characters (after its last blank within them where it
// has one), and what follows line ReadMeWindow::mostLines is left off. Text written for reading
// comes near neither.
QString cutLongLines(const QString& text) {
  QString cut;
  cut.reserve(text.size());
  qsizetype lineStart = 0;  // in `cut`
  int lines = 1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (lines == ReadMeWindow::mostLines) break;
      cut += c;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') cut += text[++i];  // one break
      lineStart = cut.size();
      ++lines;
      continue;
    }
    if (cut.size() - lineStart == ReadMeWindow::longestLine) {
      if (lines == ReadMeWindow::mostLines) break;
      const qsizetype blank = std::max(cut.lastIndexOf(u' '), cut.lastIndexOf(u'\t'));
      const qsizetype at = blank >= lineStart ? blank + 1 : cut.size();
      cut.insert(at, QStringLiteral("\r\n"));
      lineStart = at + 2;
      ++lines;
    }
    cut += c;
  }
  return cut;
}

// The whole file, each byte one character, long lines cut; nothing when any step fails.
std::optional<QString> readInstructions() {
  // The bare name is looked up in the current directory, the program directory. Only a
  // regular file of a few pages is read: a pipe of that name would wait for a writer for
  // ever, a link to a device would fill the memory and the box.
  QString why;
  const auto bytes = files::readRegularFile(QStringLiteral("inst.hin"), files::maxInstructionsBytes, &why);
  if (!bytes) {
    qCWarning(lcHelp, "instructions: %s", qUtf8Printable(why));
    return std::nullopt;
  }
  return cutLongLines(QString::fromLatin1(*bytes));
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

// The instructions file as the Read Me window loads it: any bytes, read whole, shown as text
// (long lines cut, lines past the last shown left off); a file too large or not a regular file
// is refused.
#include "app/WindowSet.h"
#include "fuzz/FuzzSupport.h"
#include "help/ReadMeWindow.h"
#include "platform/MessageBox.h"
#include "files/SafeFile.h"
#include "toolkit/ControlTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextBlock>
#include <cstdlib>

namespace {
int messages = 0;
WindowSet* windows = nullptr;  // never deleted: the application object goes first
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startApplication();
  windows = new WindowSet;
  platform::setMessageHook([](const QString&) { ++messages; });
  QDir::setCurrent(fuzz::scratchDir());  // "inst.hin" is read by bare name
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeScratch(data, size, QStringLiteral("inst.hin"));
  messages = 0;
  ReadMeWindow& window = windows->readMe();
  const tk::MultiLineBox* box = tk::control<tk::MultiLineBox>(&window, "Text1");
  const QString text = box->text();
  if (fuzz::standsForSpecialFile(data, size) || size > std::size_t(files::maxInstructionsBytes)) {
    // Refused as any unreadable file is: the message, and the box keeps its starting text.
    if (messages != 1) abort();
  } else {
    // A file that is there is always shown, and no message appears: byte for byte, but for
    // the line breaks put into lines too long, and what follows the last line shown.
    if (messages != 0 || box->document()->blockCount() > ReadMeWindow::mostLines) abort();
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
      if (b.length() > ReadMeWindow::longestLine + 1) abort();
    std::size_t at = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (at < size && text[i].unicode() == data[at]) {
        ++at;
        continue;
      }
      if (text.mid(i, 2) != QLatin1String("\r\n")) abort();  // only a line break was put in
      ++i;
    }
    const bool cut = box->document()->blockCount() == ReadMeWindow::mostLines;
    if (!cut && at != size) abort();  // nothing left off but after the last line
  }
  windows->unload(tk::WindowId::ReadMe);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}

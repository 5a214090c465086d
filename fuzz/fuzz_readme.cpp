// The instructions file as the Read Me window loads it: any bytes, read whole, shown as text.
#include "app/WindowSet.h"
#include "fuzz/FuzzSupport.h"
#include "help/ReadMeWindow.h"
#include "platform/MessageBox.h"
#include "toolkit/ControlTable.h"

#include <QCoreApplication>
#include <QDir>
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
  // A file that is there is always shown, byte for byte, and no message appears.
  if (messages != 0 || tk::control<tk::MultiLineBox>(&window, "Text1")->text().size() != qsizetype(size)) abort();
  for (std::size_t i = 0; i < size; ++i)
    if (tk::control<tk::MultiLineBox>(&window, "Text1")->text()[qsizetype(i)].unicode() != data[i]) abort();
  windows->unload(tk::WindowId::ReadMe);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}

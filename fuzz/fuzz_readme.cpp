// The instructions file as the Read Me window loads it: any bytes, read whole, shown as text.
#include "fuzz/FuzzSupport.h"
#include "help/ReadMe.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdlib>

namespace {
int messages = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startApplication();
  platform::setMessageHook([](const QString&) { ++messages; });
  QDir::setCurrent(fuzz::scratchDir());  // "inst.hin" is read by bare name
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeScratch(data, size, QStringLiteral("inst.hin"));
  messages = 0;
  ReadMe& window = tk::Forms::get<ReadMe>();
  // A file that is there is always shown, byte for byte, and no message appears.
  if (messages != 0 || window.Text1->text().size() != qsizetype(size)) abort();
  for (std::size_t i = 0; i < size; ++i)
    if (window.Text1->text()[qsizetype(i)].unicode() != data[i]) abort();
  tk::Forms::unload<ReadMe>();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}

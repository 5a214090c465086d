/*
 * Tries two places in order through the caller's file test and gives back a path even when neither
 * passes.
 */
#include "platform/VolumeProgramPath.h"

namespace platform {

std::wstring chooseVolumeProgram(const std::wstring& systemFolder,
                                 const std::function<bool(const std::wstring&)>& isFile) {
  if (isFile(classicVolumeProgram)) return classicVolumeProgram;
  if (!systemFolder.empty()) {
    const wchar_t last = systemFolder.back();
    // A folder such as "D:\" already ends in a separator and gets no second one.
    const bool separated = last == L'\\' || last == L'/';
    const std::wstring mixer = systemFolder + (separated ? L"" : L"\\") + L"SndVol.exe";
    if (isFile(mixer)) return mixer;
  }
  return classicVolumeProgram;
}

}  // namespace platform

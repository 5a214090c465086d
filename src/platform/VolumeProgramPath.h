#pragma once
// Where the volume-control program of Windows is. The program's classic place comes first;
// today's Windows has no file there and keeps its mixer as SndVol.exe in the system folder.
// When neither is there the answer is the classic path, so that starting it fails as "not
// found" and the user is told which file is missing.
//
// Free of Qt, so that the choice is tested on every system and in the Windows checks.

#include <functional>
#include <string>

namespace platform {

inline const std::wstring classicVolumeProgram = L"c:\\windows\\sndvol32.exe";

// `systemFolder` is the system folder's path (empty when unknown); `isFile` tells whether a
// path names an existing file (not a folder).
std::wstring chooseVolumeProgram(const std::wstring& systemFolder,
                                 const std::function<bool(const std::wstring&)>& isFile);

// Windows only (VolumeProgramPath_win.cpp): the choice on this system, with its system
// folder and its files.
std::wstring systemVolumeProgram();

}  // namespace platform

#include "files/DeviceName_win.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <string_view>

namespace files {
namespace {

// The system's reserved names, each also with a digit (COM1) or a superscript one (COM²).
constexpr std::array<std::wstring_view, 4> plainDevices{L"CON", L"PRN", L"AUX", L"NUL"};
constexpr std::array<std::wstring_view, 2> numberedDevices{L"COM", L"LPT"};
constexpr std::array<std::wstring_view, 3> consoleDevices{L"CONIN$", L"CONOUT$", L"CLOCK$"};
constexpr std::wstring_view deviceDigits = L"0123456789\u00b9\u00b2\u00b3";

bool startsWith(const std::wstring& name, std::wstring_view prefix) {
  return name.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin(), [](wchar_t a, wchar_t b) {
           return (a == L'/' ? L'\\' : a) == (b == L'/' ? L'\\' : b);
         });
}

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

bool namesDevice(const std::wstring& name) {
  // "\\.\" is the devices' own namespace. "\\?\" hands the name to the system as it is: on a
  // drive or a share that is a file of that very name ("CON.txt" too), elsewhere a device.
  if (startsWith(name, L"\\\\.\\")) return true;
  if (startsWith(name, L"\\\\?\\")) {
    const std::wstring rest = name.substr(4);
    const bool drive = rest.size() >= 2 && isDriveLetter(rest[0]) && rest[1] == L':';
    return !drive && !startsWith(rest, L"UNC\\");
  }
  // The last part of the name, up to its first dot, a colon or the spaces before either.
  const std::size_t slash = name.find_last_of(L"\\/");
  std::wstring base = name.substr(slash == std::wstring::npos ? 0 : slash + 1);
  if (slash == std::wstring::npos && base.size() >= 2 && isDriveLetter(base[0]) && base[1] == L':')
    base.erase(0, 2);  // "C:NUL" is NUL too
  base = base.substr(0, base.find_first_of(L".:"));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) c = wchar_t(std::towupper(c));
  if (std::find(plainDevices.begin(), plainDevices.end(), base) != plainDevices.end()) return true;
  if (std::find(consoleDevices.begin(), consoleDevices.end(), base) != consoleDevices.end()) return true;
  return base.size() == 4 && deviceDigits.find(base[3]) != std::wstring_view::npos &&
         std::find(numberedDevices.begin(), numberedDevices.end(), std::wstring_view(base).substr(0, 3)) !=
             numberedDevices.end();
}

}  // namespace files

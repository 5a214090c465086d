#pragma once
// Names that Windows opens as something other than a file on a disk, told from the name alone,
// before anything opens it: a device's ("CON", "com1", "NUL.txt", "C:\\dir\\aux"; opening
// one may wait for it or read its endless stream) or one in the namespaces of devices and
// pipes ("\\\\.\\COM1", "\\\\.\\pipe\\x"). Free of Qt, so the Windows checks run it under Wine.

#include <string>

namespace files {

bool namesDevice(const std::wstring& name);

}  // namespace files

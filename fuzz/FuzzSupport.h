#pragma once
// What every fuzz target shares: a headless Qt application, and a scratch file for inputs
// the program only reads by name.

#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize: the offscreen platform, Qt's own messages
// silenced (they would cost more than the input), and a private scratch folder.
void startApplication();

// Writes the input into the scratch folder under `name` and returns its full path.
QString writeScratch(const std::uint8_t* data, std::size_t size, const QString& name);

// The scratch folder, where inputs read by bare name are made current.
QString scratchDir();

}  // namespace fuzz

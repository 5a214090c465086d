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

// Writes the input into the scratch folder under `name` and returns its full path. An input
// that is exactly one of these words stands for a file of another kind at that name, as a
// hostile program directory holds them (fuzz/regressions keeps one of each):
//   "#tikko:fifo" a FIFO (no writer: opening it to read would wait for ever);
//   "#tikko:zero" a link to /dev/zero (reading it never ends);
//   "#tikko:sparse" a sparse file of 2 GiB of zeros.
QString writeScratch(const std::uint8_t* data, std::size_t size, const QString& name);

// Whether the input is one of those words.
bool standsForSpecialFile(const std::uint8_t* data, std::size_t size);

// The scratch folder, where inputs read by bare name are made current.
QString scratchDir();

}  // namespace fuzz

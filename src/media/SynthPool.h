#pragma once
// FluidSynth synthesizers for the tunes, made on demand with the General MIDI SoundFont and
// reused: the SoundFont is loaded when the first tune opens (never at program start), and a
// tune reopened at each start takes a synth that is already loaded. FluidSynth itself is
// loaded at the first synth too. Without a SoundFont the synths are silent and tunes still
// run their course; without the library there are no synths, and the tunes, silent, still
// run theirs. UI thread only.

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace media {

struct SynthLibrary;

class SynthPool {
 public:
  // `soundFont` names the SoundFont file, `library` FluidSynth's; empty means the system's.
  // The system's SoundFont is the first of soundFontSearch() that loads.
  explicit SynthPool(int rate, QString soundFont = {}, QString library = {});
  ~SynthPool();  // deletes the synths; none may be in use
  SynthPool(const SynthPool&) = delete;
  SynthPool& operator=(const SynthPool&) = delete;

  // A synth reset to its power-on state, or nullptr when FluidSynth cannot be loaded or
  // cannot make one.
  fluid_synth_t* take();
  // Back into the pool; the audio thread must no longer use it.
  void give(fluid_synth_t* synth);

  QString soundFont() const { return soundFont_; }
  QString library() const { return library_; }
  // The functions to drive the synths with; set once take() has given one.
  const SynthLibrary* functions() const { return fluid_; }

  // Where the system's SoundFont is looked for, in this order: any SoundFont (*.sf2, by
  // name) in `programDir`, the folder of the program file, where a Windows installation
  // keeps one; Debian's General MIDI SoundFont; `fluidDefault`, FluidSynth's own default
  // ("synth.default-soundfont", set when FluidSynth was built). Empty paths are left out.
  static QStringList soundFontSearch(const QString& programDir, const QString& fluidDefault);

 private:
  int rate_;
  QString soundFont_;
  QString library_;
  const SynthLibrary* fluid_ = nullptr;  // loaded at the first take(); lives with the process
  fluid_settings_t* settings_ = nullptr;
  std::mutex mutex_;
  std::vector<fluid_synth_t*> idle_;
  std::vector<fluid_synth_t*> all_;
};

}  // namespace media

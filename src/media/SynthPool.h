#pragma once
// FluidSynth synthesizers for the tunes, made with the General MIDI SoundFont and reused.
// Nothing is loaded at program start: FluidSynth and the SoundFont are loaded by prepare()
// (the board calls it when the pointer comes near the music) or else by the first take().
// The pool's worker thread does the slow parts: loading ahead, ringing out a synth given
// back, and keeping one spare ready once tunes are in use, so that a tune click starts the
// next tune from a ready synth while the previous one is still being rung out. Without a
// SoundFont the synths are silent and tunes still run their course; without the library
// there are no synths, and the tunes, silent, still run theirs. UI thread, but for the worker.

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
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
  ~SynthPool();  // waits for the worker, then deletes the synths; none may be in use
  SynthPool(const SynthPool&) = delete;
  SynthPool& operator=(const SynthPool&) = delete;

  // Loads FluidSynth and makes a synth with the SoundFont on the worker, unless one is
  // ready or being made. Returns at once.
  void prepare();
  // A synth reset to its power-on state, or nullptr when FluidSynth cannot be loaded or
  // cannot make one. Takes a ready one, or waits for the one the worker is making, or makes
  // one itself.
  fluid_synth_t* take();
  // Back into the pool; the audio thread must no longer use it. The worker rings it out.
  void give(fluid_synth_t* synth);
  // Ends the worker once it has rung out what it was given. From then on nothing is made
  // ahead: take() makes a synth itself and give() rings it out on the caller's thread. The
  // program calls it on its way out, when tunes may still hold the pool.
  void endWorker();

  QString soundFont() const { return soundFont_; }
  QString library() const { return library_; }
  // The functions to drive the synths with; set once take() has given one.
  const SynthLibrary* functions() const;

  // Where the system's SoundFont is looked for, in this order: any SoundFont (*.sf2, by
  // name) in `programDir`, the folder of the program file, where a Windows installation
  // keeps one; Debian's General MIDI SoundFont; `fluidDefault`, FluidSynth's own default
  // ("synth.default-soundfont", set when FluidSynth was built). Empty paths are left out.
  static QStringList soundFontSearch(const QString& programDir, const QString& fluidDefault);

 private:
  fluid_synth_t* make();  // with mutex_ not held
  void ringOut(fluid_synth_t* synth);
  void work();
  void startWorker();  // with mutex_ held

  int rate_;
  QString soundFont_;
  QString library_;
  QString programDir_;  // where the program's own SoundFont may lie; read on the UI thread

  mutable std::mutex mutex_;  // guards everything below
  std::condition_variable changed_;
  const SynthLibrary* fluid_ = nullptr;  // loaded by the first make(); lives with the process
  bool fluidTried_ = false;
  fluid_settings_t* settings_ = nullptr;
  std::vector<fluid_synth_t*> idle_;
  std::vector<fluid_synth_t*> all_;
  std::vector<fluid_synth_t*> toRingOut_;
  bool makeWanted_ = false;  // the worker is to make a synth (ahead, or the spare)
  int making_ = 0;           // synths the worker is making or ringing out now
  bool quit_ = false;
  std::thread worker_;  // started at the first prepare() or give()
};

}  // namespace media

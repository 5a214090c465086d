#pragma once
// FluidSynth, reached through function pointers resolved when the first tune needs a
// synthesizer. Linking it would load it and the nine libraries it pulls in at every start,
// for a program that may never play a tune; the first tune waits for the SoundFont anyway,
// so loading the library then is not noticed. Once loaded it stays loaded for the life of
// the process: synths made from it may still be about when the program ends.

#include <fluidsynth.h>

#include <QString>

namespace media {

// Every FluidSynth function the engine calls, and only those. The pointers take their types
// from fluidsynth.h, so a changed signature fails to compile here rather than crash later.
#define TIKKO_SYNTH_FUNCTIONS(X)         \
  X(fluid_set_log_function)              \
  X(new_fluid_settings)                  \
  X(delete_fluid_settings)               \
  X(fluid_settings_setint)               \
  X(fluid_settings_setnum)               \
  X(fluid_settings_getstr_default)       \
  X(new_fluid_synth)                     \
  X(delete_fluid_synth)                  \
  X(fluid_synth_sfload)                  \
  X(fluid_synth_system_reset)            \
  X(fluid_synth_all_sounds_off)          \
  X(fluid_synth_get_active_voice_count)  \
  X(fluid_synth_write_float)             \
  X(fluid_synth_noteon)                  \
  X(fluid_synth_noteoff)                 \
  X(fluid_synth_key_pressure)            \
  X(fluid_synth_cc)                      \
  X(fluid_synth_program_change)          \
  X(fluid_synth_channel_pressure)        \
  X(fluid_synth_pitch_bend)              \
  X(fluid_synth_sysex)

struct SynthLibrary {
#define TIKKO_SYNTH_POINTER(name) decltype(&::name) name = nullptr;
  TIKKO_SYNTH_FUNCTIONS(TIKKO_SYNTH_POINTER)
#undef TIKKO_SYNTH_POINTER

  // The library named `fileName` (empty: the system's FluidSynth), loaded and resolved at the
  // first call for that name, with FluidSynth's logging routed to ours before anything else
  // is made from it. nullptr when it cannot be loaded or lacks a function: that is logged
  // once, and every later call for the name answers nullptr at once. UI thread.
  static const SynthLibrary* load(const QString& fileName = {});
};

}  // namespace media

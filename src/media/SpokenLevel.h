#pragma once
// Making a word a grown-up recorded sound like the program's own: the silence before and after
// it cut away, its loudness brought to that of the shipped sounds, and a short fade at both
// ends so it starts and stops without a click.
//
// Loudness is measured as broadcasters do: K-weighted (a high shelf for the ear's presence
// region and a high-pass below the voice), in 400 ms blocks a quarter apart, blocks below
// -70 LUFS left out, then those 10 LU below the rest left out too. A word shorter than one
// block is one block.

#include <vector>

namespace media {

inline constexpr double spokenLoudness = -16.0;  // LUFS, integrated, as the shipped voice
inline constexpr double spokenPeakCeiling = -1.0;  // dBTP: nothing above, after the gain
inline constexpr double fadeSeconds = 0.001;

// Integrated loudness of mono samples in LUFS; -inf when everything is below the -70 gate.
double integratedLoudness(const std::vector<float>& mono, int rate);
// The highest level between the samples too (four times oversampled), in dBTP; -inf for silence.
double truePeak(const std::vector<float>& mono);

// The word without the quiet before and after it: what lies 40 dB or more below its loudest
// 10 ms (or below -60 dBFS) at either end goes, except a few tens of milliseconds that keep a
// soft first or last consonant whole. Empty when nothing rises above the floor.
std::vector<float> trimSilence(const std::vector<float>& mono, int rate);

// trimSilence(), then one gain to spokenLoudness (lower where the true peak would pass
// spokenPeakCeiling), then fades of fadeSeconds in and out. Empty when nothing was heard.
std::vector<float> levelSpokenWord(const std::vector<float>& mono, int rate);

}  // namespace media

#pragma once
// Finding a sound in what the engine mixed: the WAV file's samples, converted to the mix's
// rate, against the mix (interleaved stereo float), by normalised cross-correlation.

#include <QString>
#include <vector>

// A match needs a normalised correlation of at least 0.75: silence, other sounds and a sound
// cut off early in its course do not reach it; the level of the copy does not matter.
struct Match {
  bool found = false;
  int frame = -1;      // where in the mix the sound starts
  double score = 0;    // best normalised correlation, 0 to 1
};

Match findSound(const std::vector<float>& stereoMix, int mixRate, const QString& wavPath);

// How many times the sound starts in the mix (at least `minGapMs` apart). A start counts
// when most of the sound follows it; two starts closer than half the sound's length count
// once, since a steady tone matches itself shifted by a little almost as well.
int countSound(const std::vector<float>& stereoMix, int mixRate, const QString& wavPath,
               int minGapMs = 50);

// Peak absolute sample of the mix.
float peak(const std::vector<float>& stereoMix);

#pragma once
// The program's sound service: every sound a window plays, reached by its slot with a typed
// call, not by command words. The window set owns it and hands it to the windows, which
// attach their devices at their construction: the board its slots 1 to 42
// (board/SoundSlots.h), Colors and Shapes 101 and 102, the ChalkBoard 201. A device is not
// owned by the service (its control owns it); one that has gone reads as no slot.
//
// Every call is defined for every slot and every state: what it came to is returned, and a
// slot nobody attached does nothing and is logged (tikko.media). A device that did not open
// (its file missing, say) answers NotOpen and stays silent: its reason was logged at "open".

#include "media/MediaDevice.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>

namespace media {

enum class SlotId : int {};

class Sounds {
 public:
  // Wave files that devices are about to open: their decoding starts now on other cores, and
  // each "open" of one takes it ready. The start-up calls this before the window system is up.
  static void prefetch(const QStringList& files);
  // The sound card opens now on another thread, and the first device to open takes it. The
  // start-up calls this once it knows the program runs.
  static void openCardAhead();
  // A tune may be asked for soon (the pointer came near the music): the synthesizer and its
  // SoundFont load now on another thread, so that the tune starts at once. Cheap to repeat.
  static void prepareTunes();
  // Ends every thread the media started (the decoding ahead, the sound card's, the
  // synthesizers' worker, SDL's): the program calls it on its way out, before static objects
  // are destroyed. Devices open meanwhile play nothing more; one opened afterwards starts
  // what it needs again.
  static void endThreads();

  // Slot `id` is now `device`, in place of any device it had.
  void attach(SlotId id, MediaDevice* device);
  // The device of slot `id`; nullptr when there is none.
  MediaDevice* device(SlotId id) const;

  // The whole sound, from its start: it plays on to its end, and the next play starts it from
  // the start again, cutting it if it still sounds ("play" then "prev"). It starts where the
  // slot stands: for a wave slot that is its start, as each play goes back there and so does
  // the recorder after its save; after stop() or a recording of one's own, rewind() first.
  // A slot that is recording stays silent (Busy), and its recording ends.
  SoundResult play(SlotId id);
  // Plays from where the slot stands ("play"): a tune paused by stop() goes on.
  SoundResult resume(SlotId id);
  // Stops playing or recording; the position stays ("stop").
  SoundResult stop(SlotId id);
  // Goes back to the start ("prev"): a recording running ends, and the next resume() plays
  // from the beginning.
  SoundResult rewind(SlotId id);
  // The sequencer slot `id` closes and opens again on `file`, and plays it from its start.
  SoundResult startTune(SlotId id, const QString& file);
  // The tune stops and goes back to its start, where it stays silent until played again.
  SoundResult stopTune(SlotId id);
  // A tune at its end (or anywhere) starts again from its start.
  SoundResult restartTune(SlotId id);
  // Records from the beginning until stop(): a slot whose file did not open records into a
  // new, empty sound.
  SoundResult record(SlotId id);
  // Writes the recording to the slot's file (see MediaDevice.h): NotWritten, with *why
  // filled, when it could not be; Done also when there was nothing to write.
  SoundResult save(SlotId id, QString* why = nullptr);
  // Reads the slot's file again (it has been replaced): closed and opened.
  SoundResult reopen(SlotId id);

 private:
  // The device of `id`, or nullptr after logging that there is none.
  MediaDevice* find(SlotId id) const;
  // One typed call of the device of `id`; UnknownSlot, logged, when there is none.
  SoundResult call(SlotId id, SoundResult (MediaDevice::*step)());

  std::map<int, QPointer<MediaDevice>> devices_;
};

}  // namespace media

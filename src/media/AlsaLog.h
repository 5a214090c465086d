#pragma once
// ALSA prints "cannot find card" and the like on stderr from inside SDL_OpenAudioDevice: this
// routes those messages to our log instead. ALSA is Linux's alone; elsewhere it does nothing.

namespace media {

// Call before SDL opens its first device.
void routeAlsaMessages();

}  // namespace media

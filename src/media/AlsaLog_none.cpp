// No ALSA here: SDL's other drivers print nothing of their own.
#include "media/AlsaLog.h"

namespace media {

void routeAlsaMessages() {}

}  // namespace media

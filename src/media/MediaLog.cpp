#include "media/MediaLog.h"

Q_LOGGING_CATEGORY(lcMedia, "tikko.media", QtCriticalMsg)

namespace media {

void routeLibraryLogs() {}

}  // namespace media

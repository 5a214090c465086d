/*
 * Makes just the native window; no pages are prepared, so nothing needs waiting for.
 */
#include "platform/BackBuffer.h"

#include <QWidget>

namespace platform {

void prepareBackBuffer(QWidget& window) { window.winId(); }
void endBackBufferPreparation() {}

}  // namespace platform

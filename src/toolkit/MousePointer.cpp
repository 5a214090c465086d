/*
 * Keeps a widget's cursor in step with a chosen kind and a picture; each change ends in apply(),
 * the one place that sets the cursor.
 */
#include "toolkit/MousePointer.h"

#include "toolkit/Pictures.h"
#include "toolkit/ScreenWatch.h"

#include <QWidget>

namespace tk {

MousePointer::MousePointer(QWidget* target, const QString& path)
    : target_(target), picture_(Qt::ArrowCursor) {
  if (auto cursor = readCursor(path)) {
    picture_ = *cursor;
    source_ = path;
  }
  // The connection lives as long as the target, which outlives this object, so the destructor must
  // cut it or the lambda would run on a dead `this`.
  screens_ = QObject::connect(&ScreenWatch::instance(), &ScreenWatch::ScreensChanged, target_,
                              [this] { followScreens(); });
  apply();
}

MousePointer::~MousePointer() { QObject::disconnect(screens_); }

void MousePointer::setArrow() {
  custom_ = false;
  apply();
}

void MousePointer::setCustom() {
  custom_ = true;
  apply();
}

bool MousePointer::loadPicture(const QString& path) {
  auto cursor = readCursor(path);
  if (!cursor) return false;
  picture_ = *cursor;
  source_ = path;
  apply();
  return true;
}

// The file is read again; where it is gone, the picture keeps its old size.
void MousePointer::followScreens() {
  // The picture is renewed even while the arrow is chosen, so a later setCustom() shows the right
  // size.
  if (source_.isEmpty()) return;
  if (auto cursor = readCursor(source_)) picture_ = *cursor;
  apply();
}

void MousePointer::apply() { target_->setCursor(custom_ ? picture_ : QCursor(Qt::ArrowCursor)); }

}  // namespace tk

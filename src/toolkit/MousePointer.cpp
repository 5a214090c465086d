/*
 * Each change of kind or picture is stored first, then apply() derives the target widget's cursor
 * from both.
 */
#include "toolkit/MousePointer.h"

#include "toolkit/Pictures.h"

#include <QWidget>

namespace tk {

// `target` must be non-null and outlive this object: apply() dereferences it unchecked, already
// here.
MousePointer::MousePointer(QWidget* target, std::optional<QCursor> picture)
    : target_(target), picture_(picture.value_or(QCursor(Qt::ArrowCursor))) {
  apply();
}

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
  // With the arrow chosen, this just sets the arrow again.
  apply();
  return true;
}

void MousePointer::apply() { target_->setCursor(custom_ ? picture_ : QCursor(Qt::ArrowCursor)); }

}  // namespace tk

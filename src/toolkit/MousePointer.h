#pragma once
// A window's mouse pointer as its menus change it: a kind (the system arrow or custom) and a
// custom picture. The picture can change while the arrow is chosen; it shows only once the
// kind is custom again. A picture file that cannot be read leaves the picture as it was.

#include <QCursor>
#include <QString>
#include <optional>

class QWidget;

namespace tk {

class MousePointer {
 public:
  // Starts as the custom kind with `picture`; without one the custom kind shows the arrow.
  // `target` (not owned) is the widget whose pointer this is.
  MousePointer(QWidget* target, std::optional<QCursor> picture);

  void setArrow();
  void setCustom();
  bool isCustom() const { return custom_; }
  // Reads the custom picture from a cursor or icon file; false, and nothing changes, when
  // the file cannot be read.
  bool loadPicture(const QString& path);
  const QCursor& picture() const { return picture_; }

 private:
  void apply();

  QWidget* target_;
  QCursor picture_;
  bool custom_ = true;
};

}  // namespace tk

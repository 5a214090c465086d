#pragma once
// A window's mouse pointer as its menus change it: a kind (the system arrow or custom) and a
// custom picture. The picture can change while the arrow is chosen; it shows only once the
// kind is custom again. A picture file that cannot be read leaves the picture as it was.
// The picture is made anew from its file for each size the screens ask for (the zoom times
// the device-pixel ratio), whenever the screens change.

#include <QCursor>
#include <QMetaObject>
#include <QString>

class QWidget;

namespace tk {

class MousePointer {
 public:
  // Starts as the custom kind with the picture of `path`; without one the custom kind shows
  // the arrow. `target` (not owned) is the widget whose pointer this is; it outlives this.
  MousePointer(QWidget* target, const QString& path);
  ~MousePointer();
  MousePointer(const MousePointer&) = delete;
  MousePointer& operator=(const MousePointer&) = delete;

  void setArrow();
  void setCustom();
  bool isCustom() const { return custom_; }
  // Reads the custom picture from a cursor or icon file; false, and nothing changes, when
  // the file cannot be read.
  bool loadPicture(const QString& path);
  const QCursor& picture() const { return picture_; }

 private:
  void apply();
  void followScreens();

  QWidget* target_;
  QCursor picture_;
  QString source_;  // the file the picture was read from; empty for the arrow
  bool custom_ = true;
  QMetaObject::Connection screens_;
};

}  // namespace tk

#pragma once
// What a window sees of the program's other windows. The window set (src/app) owns them; a
// window names the one it wants and never sees another window's class. A window that has been
// unloaded is loaded afresh by its next use, which runs its load handler again.

namespace media {
class Sounds;
}

namespace tk {

class Form;

enum class WindowId { Board, ColorsShapes, ChalkBoard, Title, ReadMe };

class Windows {
 public:
  // The window, loaded first when it is not loaded.
  virtual Form& window(WindowId id) = 0;
  // The window when it is loaded and not unloading; nullptr otherwise.
  virtual Form* ifLoaded(WindowId id) const = 0;
  // Runs the window's unload handler when it is loaded; nothing otherwise.
  virtual void unload(WindowId id) = 0;
  // Whether `form` is the board, Colors and Shapes or the ChalkBoard, also while it unloads.
  virtual bool isActivityWindow(const Form* form) const = 0;

  // The program's sound service, where a window attaches its devices and plays them.
  virtual media::Sounds& sounds() = 0;

  // The title window, shown maximised and not modal.
  virtual void showTitle() = 0;
  // The title's "GoTo  Tikko" button, shown once the start-up has opened every sound.
  virtual void showTitleButton() = 0;

 protected:
  ~Windows() = default;
};

}  // namespace tk

#pragma once
// Plain windows over every screen but the main one, where the program's windows are: with
// two monitors the child finds only an empty surface in the board's colour on the other
// one, where a click does nothing. They take no keyboard focus, so typing stays with the
// board. Re-done whenever the screens change (tk::ScreenWatch): one added or removed, one
// resized, the windows moved to another.

#include <QColor>
#include <QObject>
#include <memory>
#include <vector>

class QWidget;

namespace tk {

class ScreenCovers : public QObject {
 public:
  explicit ScreenCovers(QColor colour);
  ~ScreenCovers() override;

  int count() const { return int(covers_.size()); }

 private:
  void cover();

  QColor colour_;
  std::vector<std::unique_ptr<QWidget>> covers_;
};

}  // namespace tk

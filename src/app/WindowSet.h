#pragma once
// The program's windows: the board, Colors and Shapes, the ChalkBoard, the title and Read Me.
// The set makes each window at its first use and runs its load handler; a window unloaded
// (by the program or by closing it) is made afresh by its next use. The windows find each
// other only through the set.

#include "media/Sounds.h"
#include "toolkit/Windows.h"

#include <QPointer>
#include <array>

class BoardWindow;
class ChalkBoardWindow;
class ColorsShapesWindow;
class ReadMeWindow;
class TitleWindow;

class WindowSet : public tk::Windows {
 public:
  WindowSet() = default;
  // Deletes the windows that are left, without their unload handlers.
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  // The start-up: the board is loaded (its load handler runs), then shown and made active, so
  // that the keys go to it at once.
  BoardWindow& startUp();
  // The wave files the start-up opens, in the order it opens them (Colors and Shapes', the
  // ChalkBoard's, the board's slots), for a program directory.
  static QStringList startUpWaveFiles(const QString& programDir);

  tk::Form& window(tk::WindowId id) override;
  tk::Form* ifLoaded(tk::WindowId id) const override;
  void unload(tk::WindowId id) override;
  bool isActivityWindow(const tk::Form* form) const override;
  media::Sounds& sounds() override { return sounds_; }
  void showTitle() override;
  void showTitleButton() override;

  bool isLoaded(tk::WindowId id) const { return ifLoaded(id) != nullptr; }
  BoardWindow& board();
  ColorsShapesWindow& colorsShapes();
  ChalkBoardWindow& chalkBoard();
  TitleWindow& title();
  ReadMeWindow& readMe();
  // Unloads every window that is loaded.
  void unloadAll();

 private:
  static constexpr std::size_t windowCount = 5;
  tk::Form* make(tk::WindowId id);

  media::Sounds sounds_;  // before the windows, whose devices it plays, and after them
  std::array<tk::Form*, windowCount> loaded_{};  // owned: each deletes itself at its unload
  std::array<QPointer<tk::Form>, windowCount> made_{};  // the last made, until it is deleted
};

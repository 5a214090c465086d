#pragma once
// The ChalkBoard window: while a mouse button is held on the board, every movement puts a
// round dot of chalk under the pointer. The grey tool frame ("Frame1") at the bottom holds the colour
// boxes, the three widths, "New" and the way to the Colors and Shapes window; the menus
// turn the board black or white and pick the pointer.

#include "chalkboard/ChalkSurface.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MousePointer.h"
#include "toolkit/Windows.h"

#include <QStringList>
#include <cstdint>
#include <optional>

class MediaControl;

class ChalkBoardWindow : public tk::Form {
  Q_OBJECT
 public:
  explicit ChalkBoardWindow(tk::Windows& windows);
  ~ChalkBoardWindow() override;

  // The wave files its load opens, for a program directory.
  static QStringList waveFiles(const QString& programDir);

  ChalkSurface* surface() const { return surface_; }

  // The window's state, as the tests read it.
  QString programDir() const { return nowDir; }
  std::int32_t chalkWidth() const { return brush; }
  std::int32_t chalkColour() const { return colorc; }   // &H00BBGGRR
  std::int32_t boardColour() const { return colorbg; }  // 0 black, 16777215 white
  bool isDrawing() const { return drawing; }

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Form_Unload() override;
  void screensFollowed() override { fitFrame(); }

 private:
  // The frame spans the inner area's width, from its top down to the bottom.
  void fitFrame();
  void connectHandlers();
  void mouseDown();
  void mouseMove(int x, int y);  // twips
  void mouseUp();
  void colourBoxClick(int row);  // `row` of the colour box table
  void widthClick(int row);      // `row` of the width table
  void wipe();
  void frameClick();  // also the teddy
  void goToColorsShapes();
  void blackBoardChosen();
  void whiteBoardChosen();
  void pointerMenuOpens();
  void whiteTeddyChosen();
  void blackTeddyChosen();
  void arrowChosen();

  tk::Windows& windows_;  // the window set, which owns this window
  ChalkSurface* surface_;  // the client area, owned by the window
  std::optional<tk::MousePointer> pointer_;
  // Controls and menu items, owned by the window as its children:
  tk::Frame* toolFrame_ = nullptr;    // "Frame1"
  tk::Button* newButton_ = nullptr;   // "Clear", captioned "New"
  MediaControl* sound_ = nullptr;     // "MMControl1", "/hono3.WAV", under the frame
  QAction* whiteTeddyItem_ = nullptr; // "tedwhite"
  QAction* blackTeddyItem_ = nullptr; // "tedblack"

  std::int32_t brush = 5;          // chalk width in pixels
  std::int32_t colorc = 0xFFFFFF;  // chalk colour, &H00BBGGRR
  std::int32_t colorbg = 0;        // board colour: 0 black, 16777215 white
  QString nowDir;
  bool drawing = false;  // a mouse button is held down on the board
};

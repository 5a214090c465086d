#pragma once
// The ChalkBoard window: while a mouse button is held on the board, every movement puts a
// round dot of chalk under the pointer. The grey tool frame at the bottom holds the colour
// boxes, the three widths, "New" and the way to the Colors and Shapes window; the menus
// turn the board black or white and pick the pointer.

#include "chalkboard/ChalkSurface.h"
#include "media/MediaControl.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MousePointer.h"

#include <QMenu>
#include <cstdint>
#include <optional>

class Form3 : public tk::Form {
  Q_OBJECT
 public:
  Form3();
  ~Form3() override;

  ChalkSurface* board() const { return surface_; }

  // ---- Controls (owned by the window) -------------------------------------
  // The colour boxes: read-only, they hand the focus on to "New".
  tk::TextBox* Purple = nullptr;
  tk::TextBox* Yellow = nullptr;
  tk::TextBox* Green = nullptr;
  tk::TextBox* Blue = nullptr;
  tk::TextBox* Red = nullptr;
  tk::TextBox* White = nullptr;
  tk::TextBox* Black = nullptr;  // in Frame1
  tk::Frame* Frame1 = nullptr;
  tk::Button* Clear = nullptr;     // "New", in Frame1
  tk::Button* Command1 = nullptr;  // "GoTo Colors and Shapes", in Frame1
  tk::Image* Image1 = nullptr;     // teddy, in Frame1
  tk::Label* Large = nullptr;
  tk::Label* Meduim = nullptr;
  tk::Label* small = nullptr;
  MediaControl* MMControl1 = nullptr;  // the window's sound, "/hono3.WAV"; under Frame1

  // ---- Menus -------------------------------------------------------------
  QMenu* menbackground = nullptr;
  QAction* menbgblack = nullptr;
  QAction* menbgwhite = nullptr;
  QMenu* Curselect = nullptr;
  QAction* tedwhite = nullptr;
  QAction* tedblack = nullptr;
  QAction* curpoint = nullptr;

  // ---- Window variables --------------------------------------------------
  std::int32_t brush = 5;         // chalk width in pixels
  std::int32_t colorc = 0xFFFFFF;  // chalk colour, &H00BBGGRR
  std::int32_t colorbg = 0;       // board colour: 0 black, 16777215 white
  QString nowDir;
  bool drawing = false;  // a mouse button is held down on the board

  // ---- Handlers ----------------------------------------------------------
  void Form_MouseDown();
  void Form_MouseMove(int x, int y);  // twips
  void Form_MouseUp();
  void colourBoxClick(int row);  // `row` of the colour box table
  void widthClick(int row);      // `row` of the width table
  void Clear_Click();
  void Frame1_Click();  // also the teddy Image1
  void Command1_Click();
  void menbgblack_Click();
  void menbgwhite_Click();
  void Curselect_Click();  // the menu opens
  void tedwhite_Click();
  void tedblack_Click();
  void curpoint_Click();


 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Form_Unload() override;

 private:
  // The frame spans the inner area's width, from its top down to the bottom.
  void fitFrame();
  void buildMenus();
  void connectHandlers();

  ChalkSurface* surface_;  // the client area, owned by the window
  std::optional<tk::MousePointer> pointer_;
};

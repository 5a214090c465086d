#pragma once
// The Colors and Shapes window: six colour words, seven shape names, and the display area
// on the left that shows the chosen shape in the chosen colour. Every choice rings the
// choice sound; a click on anything else but the navigation labels and the menu gives the
// other-click sound.
//
// Drawn shapes (square, circle, rectangle, oval) are Shape1 of that kind, filled with the
// current colour. Picture shapes (triangle, diamond, star) are a bitmap file per shape and
// colour, shown in Image1. Exactly one of Shape1 and Image1 is visible.
//
// A picture file that cannot be read leaves Image1 showing what it showed before (the rule
// of tk::loadPicture); the handler goes on with its next step, so the display stays one
// picture or one shape and the colour and the sound follow as usual.

#include "media/MediaControl.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MousePointer.h"

#include <QMenu>
#include <cstdint>
#include <optional>

class Form2 : public tk::Form {
  Q_OBJECT
 public:
  Form2();
  ~Form2() override;

  // ---- Controls (owned by the window) -------------------------------------
  // Colour panel
  tk::Label* Label2 = nullptr;  // "COLOR"
  tk::Label* Red = nullptr;
  tk::Label* Green = nullptr;
  tk::Label* Blue = nullptr;
  tk::Label* Yellow = nullptr;
  tk::Label* White = nullptr;  // captioned "Orange": it stands for orange
  tk::Label* Purple = nullptr;
  tk::Shape* Shape2 = nullptr;
  // Shape panel
  tk::Label* Label3 = nullptr;  // "SHAPE"
  tk::Label* Square = nullptr;
  tk::Label* Circle = nullptr;
  tk::Label* Rectangle = nullptr;
  tk::Label* Oval = nullptr;
  tk::Label* Triangle = nullptr;
  tk::Label* Diamond = nullptr;
  tk::Label* Star = nullptr;
  tk::Shape* Shape4 = nullptr;
  tk::Shape* Shape5 = nullptr;
  tk::Shape* Shape6 = nullptr;
  tk::Shape* Shape7 = nullptr;
  tk::Label* Label5 = nullptr;  // transparent, over Shape4 (square)
  tk::Label* Label6 = nullptr;  // over Shape5 (circle)
  tk::Label* Label7 = nullptr;  // over Shape6 (rectangle)
  tk::Label* Label8 = nullptr;  // over Shape7 (oval)
  tk::Image* Image2 = nullptr;  // small triangle
  tk::Image* Image3 = nullptr;  // small diamond
  tk::Image* Image4 = nullptr;  // small star
  tk::Shape* Shape3 = nullptr;
  // Display area
  tk::Shape* Shape1 = nullptr;
  tk::Image* Image1 = nullptr;
  // Navigation, teddy and devices
  tk::Label* Label4 = nullptr;  // "GoTo  Chalk Board"
  tk::Label* Label1 = nullptr;  // "GoTo   Tikko"
  tk::Image* Image5 = nullptr;  // teddy
  MediaControl* MMControl1 = nullptr;  // the choice sound, "/ding.WAV"
  MediaControl* MMControl2 = nullptr;  // the other-click sound, "/hono2.WAV"

  // ---- Menu --------------------------------------------------------------
  QMenu* curchange2 = nullptr;
  QAction* curpoint2 = nullptr;
  QAction* curteddy2 = nullptr;

  // ---- Window variables --------------------------------------------------
  QString nowDir;
  QString cc;  // the current colour's name: "red", "green", "blue", "yellow", "orange", "purple"
  // 2 for the picture shape chosen last; 0 or 1 otherwise (only ever compared with 2).
  std::int16_t tri = 0;
  std::int16_t dia = 0;
  std::int16_t str = 0;

  // ---- Handlers ----------------------------------------------------------
  void Form_Click();  // also the headings, the display and the teddy
  void Label1_Click();
  void Label4_Click();
  void curpoint2_Click();
  void curteddy2_Click();

  // The colour, drawn-shape and picture-shape clicks; `row` indexes their tables.
  void colourClick(int row);
  void drawnShapeClick(int row);
  void pictureShapeClick(int row);


 protected:
  void Form_Load() override;
  void Form_Unload() override;

 private:
  void buildMenu();
  void connectHandlers();
  void choiceSound();
  void otherClickSound();

  std::optional<tk::MousePointer> pointer_;  // the window's own pointer, on the client area
};

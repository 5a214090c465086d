#pragma once
// The Colors and Shapes window: six colour words, seven shape names, and the display area
// on the left that shows the chosen shape in the chosen colour. Every choice rings the
// choice sound; a click on anything else but the navigation labels and the menu gives the
// other-click sound.
//
// Drawn shapes (square, circle, rectangle, oval) are "Shape1" of that kind, filled with the
// current colour. Picture shapes (triangle, diamond, star) are a bitmap file per shape and
// colour, shown in "Image1". Exactly one of them is visible.
//
// A picture file that cannot be read leaves the picture showing what it showed before (the rule
// of tk::loadPicture); the handler goes on with its next step, so the display stays one
// picture or one shape and the colour and the sound follow as usual.

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MousePointer.h"
#include "toolkit/Windows.h"

#include <QStringList>
#include <cstdint>
#include <optional>

class MediaControl;

class ColorsShapesWindow : public tk::Form {
  Q_OBJECT
 public:
  explicit ColorsShapesWindow(tk::Windows& windows);
  ~ColorsShapesWindow() override;

  // The wave files its load opens, in their order, for a program directory.
  static QStringList waveFiles(const QString& programDir);

  // The window's state, as the tests read it.
  QString programDir() const { return nowDir; }
  QString chosenColour() const { return cc; }
  // 2 for the picture shape chosen last; 0 or 1 otherwise.
  std::int16_t triangleFlag() const { return tri; }
  std::int16_t diamondFlag() const { return dia; }
  std::int16_t starFlag() const { return str; }

 protected:
  void Form_Load() override;
  void Form_Unload() override;

 private:
  void buildMenu();
  void connectHandlers();
  void otherClick();  // also the headings, the display and the teddy
  void goToBoard();
  void goToChalkBoard();
  void showArrow();
  void showTeddy();
  // The colour, drawn-shape and picture-shape clicks; `row` indexes their tables.
  void colourClick(int row);
  void drawnShapeClick(int row);
  void pictureShapeClick(int row);
  void showPicture(const QString& path);  // in the display; empty when it cannot be read
  std::int16_t& pictureFlag(int column);

  tk::Windows& windows_;  // the window set, which owns this window
  // Controls and menu items, owned by the window as its children:
  tk::Shape* displayShape_ = nullptr;    // "Shape1", a drawn shape in the chosen colour
  tk::Image* displayPicture_ = nullptr;  // "Image1", a picture shape
  MediaControl* choiceSound_ = nullptr;  // "MMControl1", "/ding.WAV"
  MediaControl* otherSound_ = nullptr;   // "MMControl2", "/hono2.WAV"
  std::optional<tk::MousePointer> pointer_;  // the window's own pointer, on the client area

  QString nowDir;
  QString cc;  // the chosen colour's name: "red", "green", "blue", "yellow", "orange", "purple"
  // 2 for the picture shape chosen last; 0 or 1 otherwise (only ever compared with 2).
  std::int16_t tri = 0;
  std::int16_t dia = 0;
  std::int16_t str = 0;
};

#pragma once
// The board window: the letter and number tiles, the music strip, the recorder, the volume
// button and the grown-up's menus. Its load handler is the program's start-up.
//
// The class is one window split by area:
//   src/app/Form1.cpp             frame, menu bar, sound slots, start-up and shutdown
//   src/app/Form1_Settings.cpp    menu lock, Goodbye button and exit, cursor menu
//   src/board/Form1_Tiles.cpp     tiles and the board's click responses
//   src/board/Form1_Keyboard.cpp  the keystroke box and key preview
//   src/extras/Form1_Music.cpp    background music
//   src/extras/Form1_Recorder.cpp voice recorder
//   src/extras/Form1_Volume.cpp   volume button
//   src/colors_shapes/Form1_ColorShapes.cpp  the way to the Colors and Shapes window
//   src/help/Form1_Help.cpp       instructions and About

#include "media/MediaControl.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

#include <QCursor>
#include <QMenu>
#include <array>
#include <cstdint>

class Form1 : public tk::Form {
  Q_OBJECT
 public:
  Form1();
  ~Form1() override;

  // Sound slot n (1 to 42): the device named "MMControl<n>".
  MediaControl* slot(int n) const { return MMControl[std::size_t(n - 1)]; }
  // The wave files the start-up opens in the slots, in their order, for a program directory.
  static QStringList slotWaveFiles(const QString& programDir);

  // ---- Frame and menus (app) ---------------------------------------------
  QMenu* MemuVolume = nullptr;
  QMenu* Menurecorder = nullptr;
  QMenu* curchange = nullptr;
  QMenu* exitop = nullptr;
  QMenu* ProgPath = nullptr;
  QMenu* MenuOption = nullptr;
  QMenu* Helpmenu = nullptr;
  QAction* Volumeon = nullptr;
  QAction* Volumeoff = nullptr;
  QAction* RecordPlay = nullptr;
  QAction* menrecord = nullptr;
  QAction* mennorecord = nullptr;
  QAction* curpoint = nullptr;
  QAction* curteddy = nullptr;
  QAction* goodbyon = nullptr;
  QAction* goodgyoff = nullptr;
  QAction* CurrentPath = nullptr;
  QAction* MenuOptionsOn = nullptr;
  QAction* MenuOptionsOff = nullptr;
  QAction* insthelp = nullptr;
  QAction* aboutmenu = nullptr;

  std::array<MediaControl*, 42> MMControl{};  // owned by the window, as its controls

  QString nowDir;  // the program directory, taken at start-up
  QString p1;      // the tune the next StartTune opens

  // ---- Tiles and responses (board) ---------------------------------------
  std::array<tk::Label*, 36> tiles{};  // "A" ... "Z", "C1" ... "C10", in the tile table's order
  tk::Label* Label1 = nullptr;         // the large display
  tk::Label* Label2 = nullptr;         // the name label
  tk::Image* Image1 = nullptr;         // the teddy
  tk::Label* Picture1 = nullptr;
  tk::Label* Picture2 = nullptr;
  tk::Shape* Shape1 = nullptr;
  tk::Shape* Shape2 = nullptr;
  tk::TextBox* Text1 = nullptr;        // the keystroke box, hidden under Picture1

  void SayTile(int slotNumber, const QString& text);
  void SayOhOh();
  void Label1_Click();  // replay of "oh oh"
  void Label2_Click();  // "Hi"
  void Form_Click();
  void Text1_Change();
  void Form_KeyDown(int keyCode, int shift);

  // ---- Music (extras) ----------------------------------------------------
  tk::Label* Label7 = nullptr;
  tk::Label* Label8 = nullptr;
  tk::Label* Label9 = nullptr;
  tk::Label* Stopmusic = nullptr;
  tk::Label* Startmusic = nullptr;
  std::int32_t tl = 0, tp = 0, st = 0;

  void Label7_Click();
  void Label8_Click();
  void Label9_Click();
  void StartTune();  // the Click of Startmusic
  void Stopmusic_Click();
  void MMControl41_StatusUpdate();

  // ---- Recorder (extras) -------------------------------------------------
  tk::CheckBox* Check1 = nullptr;
  tk::Timer* Timer1 = nullptr;
  tk::Label* Label3 = nullptr;   // "Record"
  tk::Label* Label4 = nullptr;   // "Play"
  tk::Label* Label5 = nullptr;   // play and record mode caption
  tk::Label* Label10 = nullptr;  // play only mode caption
  std::int16_t counter = 0;

  void Menurecorder_Click();
  void RecordPlay_Click();
  void menrecord_Click();
  void mennorecord_Click();
  void ApplyRecorderSwitch();  // the Click of Check1
  void MMControl27_RecordClick();
  void MMControl27_PlayClick();
  void Timer1_Timer();

  // ---- Volume (extras) ---------------------------------------------------
  tk::Label* volume = nullptr;
  tk::Label* Label6 = nullptr;
  std::int32_t MyAppid = 0;

  void MemuVolume_Click();
  void Volumeon_Click();
  void Volumeoff_Click();
  void CloseVolumeProgram();
  void volume_Click();

  // ---- Grown-up settings and leaving (app) -------------------------------
  tk::Label* Goodbye = nullptr;
  // What the board's custom pointer shows: the stored teddy at first, then the last
  // "/teddy.cur" that could be read. "Pointer" switches to the standard arrow without losing it.
  QCursor customPointer;

  void MenuOptionsOn_Click();
  void MenuOptionsOff_Click();
  void exitop_Click();
  void goodbyon_Click();
  void goodgyoff_Click();
  void Goodbye_Click();
  void Goodbye_DblClick();
  void curpoint_Click();
  void curteddy_Click();

  // ---- The way to Colors and Shapes (colors_shapes) ----------------------
  tk::Label* colorshapes = nullptr;
  tk::Shape* Shape3 = nullptr;

  void colorshapes_Click();

  // ---- Help (help) -------------------------------------------------------
  void insthelp_Click();
  void aboutmenu_Click();

 protected:
  void Form_Load() override;
  void Form_Unload() override;

 private:
  // Each area builds its controls and connects its handlers.
  void buildMenus();
  void buildSoundSlots();
  void buildTiles();
  void buildKeyboard();
  void buildMusicStrip();
  void buildRecorder();
  void buildVolume();
  void buildSettings();
  void buildColorShapesEntry();
  void buildHelp();
};

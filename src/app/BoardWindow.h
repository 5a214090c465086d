#pragma once
// The board window: the letter and number tiles, the music strip, the recorder, the volume
// button and the grown-up's menus. Its load handler is the program's start-up.
//
// The window is composed of areas, each a class of its own folder that builds its controls
// onto the window and sees the window only as a BoardHost:
//   board/TileBoard          the tiles, the large display, the teddy, the click responses
//   board/Keyboard           the keystroke box and the key preview
//   extras/MusicStrip        background music
//   extras/RecorderPanel     the voice recorder
//   extras/VolumeButton      the volume button
//   colors_shapes/ColorsShapesDoor  the way to the Colors and Shapes window
// The window itself holds the frame, the menu bar, the sound slots, the start-up and shutdown,
// and the grown-up's settings: the menu lock, the Goodbye button and exit, the cursor menu.

#include "board/BoardHost.h"
#include "board/SoundSlots.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MousePointer.h"
#include "toolkit/Windows.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class ColorsShapesDoor;
class Keyboard;
class MusicStrip;
class RecorderPanel;
class TileBoard;
class VolumeButton;

class BoardWindow : public tk::Form, public BoardHost {
  Q_OBJECT
 public:
  explicit BoardWindow(tk::Windows& windows);
  ~BoardWindow() override;

  // The wave files the start-up opens in the slots, in their order, for a program directory.
  static QStringList slotWaveFiles(const QString& programDir);

  // BoardHost
  MediaControl* slot(int n) const override { return slots_[std::size_t(n - 1)]; }
  media::Sounds& sounds() override { return windows_.sounds(); }
  QString programDir() const override { return nowDir; }
  void showCaption(const QString& text) override;
  void showTeddy(const char* file) override;
  void sayOhOh() override;
  void lightTile(int n) override;
  void focusKeyboard() override;
  void showMusicStarts(bool shown) override;
  void showMusicStop(bool shown) override;

  // The task of the volume-control program the volume button started; 0 when none is open.
  std::int32_t volumeProgram() const;
  void closeVolumeProgram();

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  // Watches the client area's painting for the first idle moment with the board on screen.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildSoundSlots();
  void connectMenus();
  void setMenusUsable(bool on);
  void exitMenuOpens();
  void sayGoodbye();  // the DblClick of the Goodbye button
  void showArrow();
  void showTeddyPointer();
  void showInstructions();
  // Once the board is on the screen, typing at it, what the first key would prepare is
  // made ready at the next idle moment, so that the first key is as quick as the rest.
  void prepareFirstKeyWhenIdle();
  void prepareFirstKey();

  tk::Windows& windows_;  // the window set, which owns this window
  std::array<MediaControl*, soundSlotCount> slots_{};  // owned by the window, as its controls
  // The areas, built in this order, each on top of the ones before.
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<TileBoard> tiles_;
  std::unique_ptr<MusicStrip> music_;
  std::unique_ptr<RecorderPanel> recorder_;
  std::unique_ptr<VolumeButton> volume_;
  std::unique_ptr<ColorsShapesDoor> colorsShapesDoor_;
  tk::Label* goodbye_ = nullptr;  // "Goodbye"
  bool firstKeyReady_ = false;

  QString nowDir;  // the program directory, taken at start-up
  // What the board's custom pointer shows: the stored teddy at first, then the last
  // "/teddy.cur" that could be read. "Pointer" switches to the standard arrow without losing it.
  std::optional<tk::MousePointer> pointer_;
};

#pragma once
// The controls along the top of the board: the music strip, the recorder panel's captions and
// the volume button. Places and sizes in twips, topmost first within each table.

#include "toolkit/ControlTable.h"

#include <array>

namespace extras {

inline constexpr tk::BgrColor boardColor = 0x008080FF;

// The three tunes, appended to the program directory; start button n starts tune n.
inline constexpr std::array<const char*, 3> tuneFiles{"/music1.mid", "/music2.mid", "/music3.mid"};

inline constexpr tk::Font musicFont{"Arial", 15.75};

inline constexpr tk::ControlSpec musicStrip[] = {
    {.name = "Label7", .kind = tk::Kind::Label, .caption = "Start Music 1",
     .left = 2745, .top = 240, .width = 1260, .height = 825, .back = 0x00FF00FF, .font = musicFont},
    {.name = "Label8", .kind = tk::Kind::Label, .caption = "Start  Music 2",
     .left = 4185, .top = 240, .width = 1260, .height = 825, .back = 0x0000FFFF, .font = musicFont},
    {.name = "Label9", .kind = tk::Kind::Label, .caption = "Start  Music 3",
     .left = 5625, .top = 240, .width = 1260, .height = 825, .back = 0x00FFFF00, .font = musicFont},
    {.name = "Stopmusic", .kind = tk::Kind::Label, .caption = "  Stop   Music",
     .left = 7065, .top = 240, .width = 1215, .height = 825, .back = 0x000000FF, .font = musicFont},
    // Never shown: its click is the start step the three start buttons share.
    {.name = "Startmusic", .kind = tk::Kind::Label, .caption = "  Start   Music",
     .left = 4680, .top = 240, .width = 1335, .height = 975, .back = boardColor, .font = musicFont,
     .visible = false},
};

// The recorder's captions and check box. The bar itself is sound slot 27's own control.
inline constexpr tk::Font recorderFont{"Arial", 15.75};
inline constexpr tk::Font modeFont{"Arial", 8.25, true};

inline constexpr tk::ControlSpec recorderPanel[] = {
    {.name = "Label4", .kind = tk::Kind::Label, .caption = "Play",
     .left = 4455, .top = 810, .width = 1935, .height = 495, .back = boardColor, .font = recorderFont,
     .visible = false},
    {.name = "Label3", .kind = tk::Kind::Label, .caption = "Record",
     .left = 6600, .top = 780, .width = 2295, .height = 495, .back = boardColor, .font = recorderFont,
     .visible = false},
    {.name = "Check1", .kind = tk::Kind::CheckBox,
     .left = 270, .top = 720, .width = 255, .height = 255, .back = boardColor, .fore = 0x00FFFF00,
     .font = {"MS Sans Serif", 8.25}, .visible = false},
    // The runs of blanks put the last word on a second line of the narrow label.
    {.name = "Label5", .kind = tk::Kind::Label,
     .caption = " Recorder - Play and                         Record",
     .left = 540, .top = 720, .width = 1770, .height = 405, .back = boardColor, .font = modeFont,
     .align = tk::Align::Left, .visible = false},
    {.name = "Label10", .kind = tk::Kind::Label,
     .caption = "Recorder - Play                             Only",
     .left = 540, .top = 720, .width = 1635, .height = 435, .back = boardColor, .font = modeFont,
     .align = tk::Align::Left, .visible = false},
};

inline constexpr tk::ControlSpec volumeButton[] = {
    {.name = "volume", .kind = tk::Kind::Label,
     .left = 315, .top = 210, .width = 255, .height = 285, .back = 0x00FF0000, .visible = false},
    {.name = "Label6", .kind = tk::Kind::Label, .caption = "Volume Control",
     .left = 765, .top = 240, .width = 1695, .height = 255, .back = boardColor,
     .font = {"Arial", 9.75, true}, .align = tk::Align::Left, .visible = false},
};

// Labels drawn in the system's window-text colour; the others keep the toolkit's default.
inline constexpr const char* systemTextLabels[] = {"Label7", "Label8", "Label9", "Label3",
                                                   "Label4", "Label5", "Label10"};

// Builds one of the tables above on the board's client area.
void buildExtras(QWidget* client, std::span<const tk::ControlSpec> table);

}  // namespace extras

#include "extras/MusicStrip.h"

#include "board/BoardHost.h"
#include "board/SoundSlots.h"
#include "media/Sounds.h"
#include "toolkit/MediaControl.h"
#include "toolkit/ControlTable.h"

#include <QEvent>

namespace {

// The pointer on a button of the strip: a tune may be asked for next, so the synthesizer
// gets ready now, in the few hundred milliseconds before the click, rather than at the
// click (it takes about a tenth of a second to load).
class NearMusic : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Enter) media::Sounds::prepareTunes();
    return false;
  }
};

// The three tunes, appended to the program directory; start button n starts tune n.
constexpr std::array<const char*, 3> tuneFiles{"/music1.mid", "/music2.mid", "/music3.mid"};

// How close to its end, in the device's milliseconds, a tune counts as finished.
constexpr std::int32_t endMargin = 2;
// Milliseconds between two repeat checks once a tune has been started.
constexpr int statusPeriod = 100;

constexpr tk::Font musicFont{"Arial", 15.75};

// Topmost first.
constexpr tk::ControlSpec musicStrip[] = {
    {.name = "Label7", .kind = tk::Kind::Label, .caption = "Start Music 1", .left = 2745, .top = 240,
     .width = 1260, .height = 825, .back = 0x00FF00FF, .fore = tk::systemTextColor, .font = musicFont},
    {.name = "Label8", .kind = tk::Kind::Label, .caption = "Start  Music 2", .left = 4185, .top = 240,
     .width = 1260, .height = 825, .back = 0x0000FFFF, .fore = tk::systemTextColor, .font = musicFont},
    {.name = "Label9", .kind = tk::Kind::Label, .caption = "Start  Music 3", .left = 5625, .top = 240,
     .width = 1260, .height = 825, .back = 0x00FFFF00, .fore = tk::systemTextColor, .font = musicFont},
    {.name = "Stopmusic", .kind = tk::Kind::Label, .caption = "  Stop   Music", .left = 7065, .top = 240,
     .width = 1215, .height = 825, .back = 0x000000FF, .font = musicFont},
    // Never shown: its click is the start step the three start buttons share.
    {.name = "Startmusic", .kind = tk::Kind::Label, .caption = "  Start   Music", .left = 4680, .top = 240,
     .width = 1335, .height = 975, .back = boardColor, .font = musicFont, .visible = false},
};

}  // namespace

MusicStrip::MusicStrip(tk::Form& window, BoardHost& host) : host_(host) {
  QWidget* client = window.client();
  tk::buildControls(client, musicStrip);
  starts_ = {tk::control<tk::Label>(client, "Label7"), tk::control<tk::Label>(client, "Label8"),
             tk::control<tk::Label>(client, "Label9")};
  stop_ = tk::control<tk::Label>(client, "Stopmusic");
  chosenStart_ = tk::control<tk::Label>(client, "Startmusic");
  auto* nearMusic = new NearMusic(this);
  for (tk::Label* start : starts_) start->installEventFilter(nearMusic);
  stop_->installEventFilter(nearMusic);
  for (int tune = 0; tune < int(starts_.size()); ++tune)
    connect(starts_[std::size_t(tune)], &tk::Label::Click, this, [this, tune] { startTune(tune); });
  connect(chosenStart_, &tk::Label::Click, this, &MusicStrip::startChosenTune);
  connect(stop_, &tk::Label::Click, this, &MusicStrip::stopTune);
  connect(host_.slot(musicSlot), &MediaControl::StatusUpdate, this, &MusicStrip::checkRepeat);
}

void MusicStrip::showStarts(bool shown) {
  for (tk::Label* start : starts_) start->setVisible(shown);
}

void MusicStrip::showStop(bool shown) {
  chosenStart_->hide();
  stop_->setVisible(shown);
}

void MusicStrip::startTune(int tune) {
  nextTune_ = host_.programDir() + QString::fromLatin1(tuneFiles[std::size_t(tune)]);
  startChosenTune();
}

// Closing first and reopening makes any tune, the playing one included, start from its
// beginning. A tune that cannot be opened still shows "Music": the device ignores the rest.
void MusicStrip::startChosenTune() {
  host_.sounds().startTune(boardSlot(musicSlot), nextTune_);
  host_.slot(musicSlot)->setUpdateInterval(statusPeriod);
  host_.showCaption(QStringLiteral("Music"));
  host_.showTeddy("/TEDBYE.ICO");
}

// Rewinding keeps the repeat check from starting the tune again.
void MusicStrip::stopTune() {
  host_.sounds().stopTune(boardSlot(musicSlot));
  host_.focusKeyboard();
  host_.showTeddy("/TEDDY.ICO");
  host_.showCaption(QStringLiteral("Stop"));
}

// A tune that has played to its end stands at position = length and is started again; one
// stopped and rewound stands at 0 and stays silent.
void MusicStrip::checkRepeat() {
  MediaControl* music = host_.slot(musicSlot);
  st = tl = tp = 0;
  tl = std::int32_t(music->length());
  tp = std::int32_t(music->position());
  st = tl - endMargin;
  if (st < tp) {
    host_.sounds().restartTune(boardSlot(musicSlot));
  }
}

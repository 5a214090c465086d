#include "board/Keyboard.h"

#include "board/BoardHost.h"
#include "board/SoundSlots.h"
#include "board/Tiles.h"
#include "toolkit/MediaControl.h"
#include "toolkit/ControlTable.h"
#include "platform/Typing.h"
#include "toolkit/Keys.h"

#include <QApplication>

namespace {

constexpr tk::ControlSpec keyboardControls[] = {
    {.name = "Text1", .kind = tk::Kind::TextBox, .left = 6885, .top = 6030, .width = 435,
     .height = 375, .back = 0x00C0C0FF, .fore = 0x00000000},
};

// Below "0" only these shifted digit symbols get through ("@" and "^" lie above it).
constexpr QStringView passBelowZero = u"!#$%&*(";
// Between "0" and "z" these are no letter or digit.
constexpr char16_t rejected[] = {u'[', u'\\', u']', u'_', u'`', u':', u';', u'<', u'=', u'>', u'?'};

bool holds(const tk::TextBox* box, char16_t c) {
  const QString text = box->text();
  return c != 0 && text.size() == 1 && text.front() == QChar(c);
}

}  // namespace

Keyboard::Keyboard(tk::Form& window, BoardHost& host) : host_(host) {
  QWidget* client = window.client();
  tk::buildControls(client, keyboardControls);
  box_ = tk::control<tk::TextBox>(client, "Text1");
  box_->setMaxLength(1);
  // The box lies hidden under a picture and is the program's only box that takes typing: its
  // caret is seen by nobody, and blinking it would wake the program twice a second.
  QApplication::setCursorFlashTime(0);
  connect(box_, &tk::TextBox::Change, this, &Keyboard::textChanged);
}

void Keyboard::giveFocus() { tk::giveFocus(box_); }

void Keyboard::takeFocus() { box_->setFocus(); }

bool Keyboard::prepareTyping() {
  if (!box_->hasFocus()) return false;
  platform::prepareTyping();
  return true;
}

// Every test reads the box afresh. Emptying a box that holds a character runs this handler
// again at once, nested: that pass sees the empty text, sets the teddy again, empties the
// empty box (which raises nothing) and matches nothing, so a keystroke gives at most one
// sound and always leaves the box empty.
void Keyboard::textChanged() {
  // The teddy, whatever the character.
  host_.showTeddy("/TEDDY.ICO");
  // Rejections, by character code; the empty text is less than any character.
  if (box_->text() > QLatin1String("z")) box_->setText(QString());
  if (box_->text() < QLatin1String("0") &&
      !(box_->text().size() == 1 && passBelowZero.contains(box_->text().front())))
    box_->setText(QString());
  for (const char16_t c : rejected)
    if (holds(box_, c)) box_->setText(QString());
  // What is left speaks like the key's tile.
  if (box_->text().size() != 1) return;
  if (const auto said = keySound(box_->text().front().unicode())) {
    host_.sounds().play(boardSlot(said->slot));
    host_.showCaption(QString::fromLatin1(said->text));
    box_->setText(QString());
  }
}

// The Applications key would open the box's context menu: it goes to a control that has
// none. Every other key brings the focus back to the box, and the key itself then lands there.
void Keyboard::keyDown(int keyCode) {
  if (keyCode == tk::keyApplications)
    tk::giveFocus(host_.slot(1));
  else
    tk::giveFocus(box_);
}

// The keyboard: typed characters land in the one-character box Text1, hidden under
// Picture1; its change handler speaks letters and digits like their tiles and swallows the
// rest. The board sees every key first and keeps the focus on the box.
#include "app/Form1.h"

#include "toolkit/ControlTable.h"
#include "toolkit/Keys.h"
#include "toolkit/Pictures.h"

namespace {

constexpr tk::ControlSpec keyboardControls[] = {
    {.name = "Text1", .kind = tk::Kind::TextBox, .left = 6885, .top = 6030, .width = 435,
     .height = 375, .back = 0x00C0C0FF, .fore = 0x00000000},
};

struct KeyRow {
  char16_t key;
  char16_t shifted;  // the symbol on the same key of a US layout; 0: none
  int slot;
  const char* caption;
};

// Tested in this order. "0" has a sound of its own; the tile "10" has no key.
constexpr KeyRow keyMap[] = {
    {u'1', u'!', 31, "1"},   {u'2', u'@', 32, "2"},   {u'3', u'#', 33, "3"},
    {u'4', u'$', 34, "4"},   {u'5', u'%', 35, "5"},   {u'6', u'^', 36, "6"},
    {u'7', u'&', 37, "7"},   {u'8', u'*', 38, "8"},   {u'9', u'(', 39, "9"},
    {u'0', 0, 40, "0"},
    {u'A', u'a', 1, "A a"},  {u'B', u'b', 2, "B b"},  {u'C', u'c', 3, "C c"},
    {u'D', u'd', 4, "D d"},  {u'E', u'e', 5, "E e"},  {u'F', u'f', 6, "F f"},
    {u'G', u'g', 7, "G g"},  {u'H', u'h', 8, "H h"},  {u'I', u'i', 9, "I i"},
    {u'J', u'j', 10, "J j"}, {u'K', u'k', 11, "K k"}, {u'L', u'l', 12, "L l"},
    {u'M', u'm', 13, "M m"}, {u'N', u'n', 14, "N n"}, {u'O', u'o', 15, "O o"},
    {u'P', u'p', 16, "P p"}, {u'Q', u'q', 17, "Q q"}, {u'R', u'r', 18, "R r"},
    {u'S', u's', 19, "S s"}, {u'T', u't', 20, "T t"}, {u'U', u'u', 21, "U u"},
    {u'V', u'v', 22, "V v"}, {u'W', u'w', 23, "W w"}, {u'X', u'x', 24, "X x"},
    {u'Y', u'y', 25, "Y y"}, {u'Z', u'z', 26, "Z z"},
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

void Form1::buildKeyboard() {
  tk::buildControls(client(), keyboardControls);
  Text1 = tk::control<tk::TextBox>(client(), "Text1");
  Text1->setMaxLength(1);
  connect(Text1, &tk::TextBox::Change, this, &Form1::Text1_Change);
  setKeyPreview(true);
  connect(this, &tk::Form::KeyDown, this, &Form1::Form_KeyDown);
}

// Every test reads the box afresh. Emptying a box that holds a character runs this handler
// again at once, nested: that pass sees the empty text, sets the teddy again, empties the
// empty box (which raises nothing) and matches nothing, so a keystroke gives at most one
// sound and always leaves the box empty.
void Form1::Text1_Change() {
  // 1. The teddy, whatever the character.
  tk::loadPicture(Image1, nowDir + QStringLiteral("/TEDDY.ICO"));
  // 2. Rejections, by character code; the empty text is less than any character.
  if (Text1->text() > QLatin1String("z")) Text1->setText(QString());
  if (Text1->text() < QLatin1String("0") &&
      !(Text1->text().size() == 1 && passBelowZero.contains(Text1->text().front())))
    Text1->setText(QString());
  for (const char16_t c : rejected)
    if (holds(Text1, c)) Text1->setText(QString());
  // 3. The key map: the same sound and caption as the key's tile.
  for (const KeyRow& row : keyMap) {
    if (holds(Text1, row.key) || holds(Text1, row.shifted)) {
      slot(row.slot)->setCommand(QStringLiteral("play"));
      slot(row.slot)->setCommand(QStringLiteral("prev"));
      Label1->setCaption(QString::fromLatin1(row.caption));
      Text1->setText(QString());
    }
  }
}

// The Applications key would open the box's context menu: it goes to a control that has
// none. Every other key brings the focus back to the box, and the key itself then lands there.
void Form1::Form_KeyDown(int keyCode, int /*shift*/) {
  if (keyCode == tk::keyApplications)
    tk::giveFocus(slot(1));
  else
    tk::giveFocus(Text1);
}

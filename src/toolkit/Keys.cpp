/*
 * Turns Qt key values and modifiers into the numeric key codes and shift bits that the key
 * handlers compare against. Letters, digits and function keys are computed from their distance to
 * the first of their run; the rest is looked up in two tables, the number pad's before the general
 * one. Nothing here keeps state, so calls may come in any order.
 */
#include "toolkit/Keys.h"

#include <QKeyEvent>

namespace tk {

namespace {

struct KeyRow {
  int qtKey;
  int code;
};

// Keys whose code is not simply their letter, digit or function-key number. Shifted symbols
// report the key they lie on (US layout).
constexpr KeyRow keyRows[] = {
    {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},       {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},       {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},         {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},          {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Print, 42},       {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},        {Qt::Key_Meta, 91},        {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},     {Qt::Key_Menu, keyApplications},
    {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},
    {Qt::Key_ParenRight, 48},  {Qt::Key_Exclam, 49},      {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},  {Qt::Key_Dollar, 52},      {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},   {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},      {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},      {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// The number pad's keys, told apart from the main keys by the keypad modifier.
constexpr KeyRow keypadRows[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

}  // namespace

// The order of the tests matters: the asterisk, for one, stands in both tables, and must give 106
// with the keypad modifier but 56 without it.
int keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // Qt numbers the letters without gaps, as it does the digits and F1 to F24, so an offset is
  // enough: C is 65 + 2 = 67.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
  // The digit 5 gives 101 on the number pad and 53 on the main row.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (keypad ? 96 : 48) + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  if (keypad) {
    for (const auto& row : keypadRows)
      if (row.qtKey == qtKey) return row.code;
  }
  // A keypad key without a row of its own, such as Enter, falls through to here and gets the main
  // key's code, 13.
  for (const auto& row : keyRows)
    if (row.qtKey == qtKey) return row.code;
  return 0;
}

int keyCode(const QKeyEvent& event) { return keyCodeOf(event.key(), event.modifiers()); }

// Shift with Alt gives 1 | 4 = 5; other modifiers, the keypad's among them, leave no bit.
int shiftState(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) state |= shiftMask;
  if (modifiers.testFlag(Qt::ControlModifier)) state |= ctrlMask;
  if (modifiers.testFlag(Qt::AltModifier)) state |= altMask;
  return state;
}

}  // namespace tk

// Key assignments: the keys that command text can be bound to (function
// keys F1 to F12, Backspace, and letters and digits with modifiers), written
// and read as text ("Ctrl+Shift+F12", "CS+F12", "sf5"). A key code is the
// key value of the key events (a letter's upper-case character code, a
// digit's character code, a named key's value from NamedKeyTable) plus the
// modifier bits.
#pragma once

#include <QString>

#include <cstdint>

enum eKeyModifierBits : uint32_t
{
  KEY_SHIFT = 0x2000000,
  KEY_CTRL = 0x4000000,
  KEY_ALT = 0x8000000,
  KEY_META = 0x10000000,  // set only by the key assignment dialog; never read or written as text
  KEY_MODIFIER_MASK = KEY_SHIFT | KEY_CTRL | KEY_ALT | KEY_META
};

struct tNamedKey
{
  const char* name;
  uint32_t key;
};

// F1 to F12 and BS (Backspace), ended by a row with a null name.
extern const tNamedKey NamedKeyTable[];

// The key code of a key text, or 0 when it names no assignable key. The
// modifiers are the words "shift", "ctrl" and "alt" (any case, anywhere, each
// with a following "+" removed), else the letters S, C and A before the last
// "+" (or, without "+", before the first function-key name). A letter or a
// digit needs Ctrl or Alt unless plain keys are allowed. With reportErrors
// each refusal shows its message as an error, and a digit with Shift is
// refused; silently that combination is accepted.
uint32_t ParseKeyAssignment(const QString& text, bool reportErrors, bool allowPlainKeys);

// The key code as text: the long form writes "Shift+", "Ctrl+", "Alt+", the
// short form "S", "C", "A" and a "+" after them; then the key's name, else
// the character when printable, else "?". The Meta bit is not written.
QString FormatKeyAssignment(uint32_t code, bool longForm);

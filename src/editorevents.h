// Editor events and the event queue of an editor.
//
// Mouse clicks, key presses and scanned command text become cEvent records
// in the queue of the editor that shows a drawing; the editor's loop takes
// them from the front one by one and hands them to the running command. The
// kinds share one numbering with the command codes (28 to 161): a command
// code as the kind starts that command.
#pragma once

#include <QString>

#include <cstdint>
#include <deque>

enum eEventKind : uint32_t
{
  EV_NONE = 0,
  EV_MOUSE = 5,
  EV_PARAMETERS_CHANGED = 7,
  EV_REST_OF_LINE = 12,   // text after the first ";" of a line, scanned when reached
  EV_BEGIN = 15,
  EV_POINT = 16,
  EV_STRING = 17,         // quoted string, quotes removed
  EV_WORD = 18,
  EV_END_OF_LINE = 19,
  EV_EXECUTE = 20,        // ";"
  EV_ESCAPE = 21,
  EV_KEY_PRESS = 22,
  EV_END_TO_GROUP = 23,   // end the command and return to the selection tool
  EV_END_TO_GROUP_2 = 24,
  EV_OPEN_UNDO_STEP = 25, // text: the step's description
  EV_CLOSE_UNDO_STEP = 26
};

// Modifier flags of points and mouse events: the keyboard modifiers as mouse
// events carry them, and the program's own point flags.
enum ePointFlags : uint32_t
{
  PT_RIGHT_BUTTON = 0x2,
  PT_SHIFT = 0x2000000,
  PT_CTRL = 0x4000000,
  PT_ALT = 0x8000000,
  PT_POLAR = 0x10000000,    // radius and angle relative to the mark
  PT_RELATIVE = 0x20000000, // relative to the mark
  PT_CURSOR = 0x40000000,   // the mouse cursor position, no coordinates
  PT_NO_SNAP = 0x80000000   // with the right button: keep the placed position
};

// The types and buttons of mouse events, numbered as Qt numbers them.
enum eMouseEventType
{
  MOUSE_PRESS = 2,
  MOUSE_RELEASE = 3,
  MOUSE_DOUBLE_CLICK = 4,
  MOUSE_MOVE = 5
};

enum eMouseButton
{
  MOUSE_LEFT = 1,
  MOUSE_RIGHT = 2,
  MOUSE_MIDDLE = 4
};

class cEvent
{
 public:
  explicit cEvent(uint32_t kind = EV_NONE) : kind(kind) {}
  // An event with a text payload (rest of line, quoted string, word, the
  // description of an undo step).
  cEvent(uint32_t kind, const QString& text) : kind(kind), text(text) {}
  // A point.
  cEvent(uint32_t kind, int32_t x, int32_t y, uint32_t flags) : kind(kind), x(x), y(y), flags(flags) {}

  // A mouse event: the event type, the button and the buttons held, at the
  // window position plus the scroll offsets, with the keyboard modifiers.
  static cEvent Mouse(int type, int button, int buttons, int32_t x, int32_t y, uint32_t modifiers)
  {
    cEvent event(EV_MOUSE, x, y, modifiers);
    event.mouseType = type;
    event.button = button;
    event.buttons = buttons;
    return event;
  }

  bool IsCommandCode() const { return kind >= 28 && kind <= 161; }

  uint32_t kind;
  QString text;       // payload of the text kinds, null otherwise
  int32_t x = 0;      // drawing units for points
  int32_t y = 0;
  uint32_t flags = 0; // ePointFlags / keyboard modifiers
  uint32_t key = 0;   // key code of a key press
  // Mouse events only: the event type (eMouseEventType), the button and the
  // buttons held (eMouseButton bits).
  int mouseType = 0;
  int button = 0;
  int buttons = 0;
};

// The event queue of one editor.
class cEventQueue
{
 public:
  // Adds an event at the end, or at the front when asked.
  void Add(const cEvent& event, bool atFront = false);
  // Moves all events of the other queue to the front of this one, keeping
  // their order; the other queue is empty afterwards.
  void Prepend(cEventQueue& other);
  // Removes events from the front up to and including the first end of line
  // or ";" and returns that kind. Stops without removing at the opening or
  // closing of an undo step, and when the queue runs empty; returns 0 then.
  uint32_t DiscardStatement();
  // Drops the events from the given position to the end.
  void Truncate(int size);

  bool IsEmpty() const { return m_events.empty(); }
  int Size() const { return int(m_events.size()); }
  const cEvent& At(int index) const { return m_events[size_t(index)]; }
  const cEvent& First() const { return m_events.front(); }
  // The last event, null when the queue is empty.
  const cEvent* Last() const { return m_events.empty() ? nullptr : &m_events.back(); }
  // Removes and returns the first event (the queue must not be empty).
  cEvent TakeFirst();
  void Clear() { m_events.clear(); }

  // Whether more input is on its way: always while a script runs, otherwise
  // unless the queue is empty or begins with an end of line.
  bool HasFurtherInput(bool scriptRunning) const;

 private:
  std::deque<cEvent> m_events;
};

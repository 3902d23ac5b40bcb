// Joining of nets, buses and signals.
//
// On a schematic sheet a drawing command that puts a wire end, a junction or
// a name onto existing net segments or pins collects one pending connection
// (tNetJoin) per touched place and merges them into its running connection:
// the merge decides the resulting net name and net class by the rank of the
// names, joins the touched segments and adds the pin references. A bus wire
// joins the bus segments at its ends under one bus name. On a board, signals
// are joined (or one takes the name of another) with JoinSignals.
//
// The pin-swap and signal commands pick single contacts with a tPadPicker,
// which steps through equally near candidates.
//
// Where two names of equal rank meet the user chooses the resulting name and
// class; the caller supplies the chooser (the combine-nets dialog of the
// user interface, u_combinenets.h). The chooser is asked only while the
// confirm mode is "Off" or "No"; otherwise, and without a chooser, the
// preselected candidate is taken.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

class cEditParameters;
class iCommandHost;
class oAny;
class oBoard;
class oBus;
class oContact;
class oElement;
class oInstance;
class oPin;
class oSegment;
class oSheet;
class oWire;

// The mark of the segment that a running connection highlights; the sheet
// lookups pass over segments that carry it.
constexpr uint32_t OBJ_JOIN_HIGHLIGHT = 0x1000;

// ---------------------------------------------------------------- choosing a name

// What the user is asked when equally ranked names meet.
struct tCombineNamesRequest
{
  QString title;          // "Net Segments" or "Signals"
  QStringList names;      // the candidate names, in the order offered
  QVector<int> classes;   // the net class of each candidate
  QString avoided;        // candidates containing it are not preselected ("N$", "S$")
  QStringList netClasses; // the drawing's net class names by number; empty: no class is offered
};

// The answer: the chosen name and the chosen class (-1 when no class was
// offered).
struct tCombineNamesChoice
{
  QString name;
  int netClass = -1;
};

// Shows the choice to the user; false when the user declines.
using tCombineNamesChooser = std::function<bool(const tCombineNamesRequest&, tCombineNamesChoice&)>;

// The row preselected among the names: the first that does not contain the
// avoided text (case-sensitive), else the first; -1 without names.
int PreselectedCandidate(const QStringList& names, const QString& avoided);
// The class numbers that get a button: each number of the drawing's classes
// (in number order) that is the class of at least one candidate; none when
// the request offers no classes.
QVector<int> OfferedClasses(const tCombineNamesRequest& request);
// The preselected answer: the preselected row's name and, when classes are
// offered and the row's class has a button, that class (else -1).
tCombineNamesChoice PreselectedChoice(const tCombineNamesRequest& request);
// Asks the chooser while the confirm mode is "Off" or "No"; otherwise, or
// without a chooser, takes the preselected answer. False when the chooser
// was asked and declined or when there are no names.
bool ChooseCombinedName(const tCombineNamesRequest& request, tCombineNamesChoice& choice,
                        const tCombineNamesChooser& chooser);

// Picks between two names of which one may be automatic (starting with the
// prefix, case-sensitive): an automatic a gives way to b when b is not
// automatic or sorts before a; a name that is not automatic is kept when it
// equals b or b is automatic. False (result a) when the two chosen names
// differ and the choice is the user's.
bool ChooseAutomaticName(QString& result, const QString& a, const QString& b, const QString& prefix);
// ChooseAutomaticName with the prefix "B$".
bool ChooseBusName(QString& result, const QString& a, const QString& b);

// ---------------------------------------------------------------- sheet: pending connections

// The rank of a pending connection's name; a higher rank wins a merge.
enum eNetJoinKind : int
{
  JOIN_NOTHING = 0,    // nothing named touched
  JOIN_AUTO_NET = 1,   // net with an automatic name ("N$...")
  JOIN_NET = 2,        // net with a chosen name
  JOIN_SUPPLY = 3,     // supply net (a supply pin is referenced or touched)
  JOIN_GIVEN = 4,      // a name the user gave to the command
  JOIN_BUS = 5         // a net that is a member of a bus touching it, or a name from a bus
};

class tNetJoin
{
public:
  // The command's running connection on the sheet of the object; it owns
  // the highlight of its segment.
  explicit tNetJoin(oAny* object = nullptr);
  // A name given to the command (kind 4, or 5 when it comes from a bus),
  // with the class of the schematic's or module's net of that name, else
  // the current net class.
  tNetJoin(oAny* object, const QString& name, bool fromBus);
  // What lies at the point of the object's sheet, ranked.
  tNetJoin(oAny* object, int32_t x, int32_t y);
  ~tNetJoin();
  tNetJoin(const tNetJoin&) = delete;
  tNetJoin& operator=(const tNetJoin&) = delete;

  // Resets every field for the sheet of the object.
  void Init(oAny* object);
  // Finds the segment or pin at the point (nothing without a sheet).
  void FindAt(int32_t x, int32_t y);
  // Merges the other pending connection into this one; false when refused
  // or failed. The chooser answers equally ranked names.
  bool Merge(tNetJoin& other, const tCombineNamesChooser& chooser = tCombineNamesChooser());
  // Makes sure a segment exists and adds a pending pin reference; false
  // without a sheet.
  bool AttachSegment();
  // Attaches the segment and inserts the object (a junction) into it.
  bool AddObject(oAny* object);
  // Attaches the segment and moves the drawn wires into it.
  bool AddWires(const QVector<oWire*>& wires);
  // No segment, or exactly one connection of it at the point and no
  // junction there.
  bool IsFreeEnd(int32_t x, int32_t y) const;
  // 91 (Nets) for a net segment, 92 (Busses) for a bus segment, 0 without.
  int GetHighlightLayer() const;
  QString GetStatusText() const;
  QString GetName() const { return m_name; }

  int Kind() const { return m_kind; }
  int NetClass() const { return m_netClass; }
  oSheet* Sheet() const { return m_sheet; }
  oSegment* Segment() const { return m_segment; }
  oPin* PendingPin() const { return m_pin; }

private:
  // Name, kind and class of what was found.
  void Rank();
  // The class of the schematic's or module's net of the name, else the
  // current net class.
  int ClassOfName(const QString& name) const;
  void Highlight(bool on);

  int m_kind = JOIN_NOTHING;
  oSheet* m_sheet = nullptr;
  cEditParameters* m_parameters = nullptr;
  int m_netClass = -1;
  oSegment* m_segment = nullptr;
  oPin* m_pin = nullptr;
  oInstance* m_instance = nullptr;
  QString m_name;
  bool m_ownsHighlight = false;
  // The segment was marked when it was found here.
  bool m_markedByFind = false;
};

// ---------------------------------------------------------------- sheet: buses

// The user's pick of a bus name from two ("New Bus Name:"); false when none
// is picked.
using tBusNameChooser = std::function<bool(const QStringList& names, QString& chosen)>;

// The bus segment at the point. With a name: the segment of a bus of that
// name succeeds with it; an incompatible bus shows "%1 can't be connected
// with %2" and fails; a compatible other bus succeeds without a segment.
// Without a name the name becomes the bus's. Nothing there: success without
// a segment, and without a name the sheet's next automatic bus name.
bool FindBusSegmentAt(oSheet* sheet, oSegment*& segment, QString& name, int32_t x, int32_t y);
// Joins two bus segments after the question "Connect %1 and %2?" when their
// names differ; the surviving segment is the one whose bus bears the
// resulting name. Null when declined.
oSegment* JoinBusSegments(oSegment* first, oSegment* second, QString& name,
                          const tBusNameChooser& chooser = tBusNameChooser());
// Puts the drawn bus wires (first to last, in drawing order) into the bus
// segment at their start and end, joining the two; without one, into a new
// segment of the sheet's bus of the name (a new bus when there is none or
// `newBus` is set, reported in `createdBus`). False when refused.
bool ConnectBusWire(oSheet* sheet, const QVector<oWire*>& wires, QString& name, oSegment*& segment, bool newBus,
                    oBus** createdBus, const tBusNameChooser& chooser = tBusNameChooser());

// ---------------------------------------------------------------- board

// Joins the board's signals of the blank-separated names, or gives one the
// name of the other; `result` receives the resulting name. With `givenName`
// the first name is the name the user gave. The chooser answers equally
// ranked names. False when refused, declined or when nothing can be joined.
bool JoinSignals(oBoard* board, const QString& names, QString& result, bool givenName,
                 const tCombineNamesChooser& chooser = tCombineNamesChooser());

// ---------------------------------------------------------------- board: contact picking

// Finds the contact (pad or SMD) of an element nearest to a click. When
// several contacts lie equally near within their own size, the picker steps
// through them: each is shown in the command's window and named in the
// status line until a left click accepts it (the next Pick), a right click
// moves on (ShowNextCandidate) or ESC cancels (EndStepping).
class tPadPicker
{
public:
  struct tCandidate
  {
    oElement* element = nullptr;
    oContact* contact = nullptr;
    int32_t distance = 0;  // from the click, internal units
    int32_t radius = 0;    // the contact's own size
  };

  // Answers of Pick.
  enum ePickResult : int
  {
    PICK_NOTHING = 0,
    PICK_STEPPING = 1,
    PICK_CHOSEN = 2
  };

  tPadPicker() = default;
  ~tPadPicker();
  tPadPicker(const tPadPicker&) = delete;
  tPadPicker& operator=(const tPadPicker&) = delete;

  // The board and the command's editor (its window and its pending input).
  void Init(oBoard* board, iCommandHost* host);
  // 0 when nothing was found, 1 when stepping through several candidates
  // has started, 2 when the element and contact are chosen. While stepping,
  // a pick accepts the candidate shown.
  int Pick(oElement*& element, oContact*& contact, int32_t x, int32_t y);
  // Shows the next candidate (wrapping to the first); false without
  // candidates.
  bool ShowNextCandidate();
  // Removes the shown candidate, clears the status line and forgets the
  // candidates.
  void EndStepping();

  bool IsStepping() const { return m_index >= 0; }
  const QVector<tCandidate>& Candidates() const { return m_candidates; }
  oElement* CurrentElement() const { return m_element; }
  oContact* CurrentContact() const { return m_contact; }

private:
  QVector<tCandidate> m_candidates;
  oBoard* m_board = nullptr;
  iCommandHost* m_host = nullptr;
  oElement* m_element = nullptr;
  oContact* m_contact = nullptr;
  int m_index = -1;
  bool m_shown = false;
};

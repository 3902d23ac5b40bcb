// Owning lists of design objects.
//
// A container keeps its objects in cObjList handles. A handle points to a
// shared block of entries; copying a handle shares the block (the objects
// are not copied), and the objects are deleted when the last share of the
// block goes.
//
// Lists are walked with cObjListIterator, and design code removes objects
// from a list while walks over it are running. Removal during a walk never
// unlinks an entry: it clears the entry to null and counts it, so every
// running walk keeps a valid position; walks skip null entries, and the list
// is compacted when the last walk over it ends. The walk counts live in the
// shared block, so this holds for walks over any handle that shares the
// block, not only the handle a walk started on.
//
// The element type (a pointer type derived from oAny) fixes only the static
// type handed out: a sheet's nets are walked as cObjListIterator<oNet*>, any
// child list as cObjListIterator<oAny*>. Insert does not check for
// duplicates; Take and Insert act on the first matching entry from the front.
#pragma once

#include <list>
#include <type_traits>

#include <QVector>

class oAny;

// The shared entry block of a list. Not used directly.
struct tObjListBlock
{
  int shares = 1;      // handles and attached iterators that hold the block
  int handles = 1;     // handles that share the block (the owners)
  int iterations = 0;  // walks running over the block
  int removed = 0;     // entries cleared to null during walks, not yet purged
  bool dying = false;  // the objects are being deleted
  std::list<oAny*> entries;
};

// The untyped list handle: all behaviour lives here.
class cObjListBase
{
public:
  cObjListBase();
  cObjListBase(const cObjListBase& other);
  cObjListBase& operator=(const cObjListBase& other);
  ~cObjListBase();

  // Appends the object (before == null) or inserts it in front of the first
  // entry that holds `before`; a `before` that is not in the list is a fatal
  // error ("'Insert before' failed!").
  void InsertAny(oAny* object, oAny* before = nullptr);
  // Takes the first entry holding the object out of the list (only clears it
  // while walks run) and answers the next live object after it, or null. The
  // caller owns the object afterwards. An object that is not in the list is
  // a fatal error ("'Take(Object)' failed!").
  oAny* TakeAny(oAny* object);

  // Number of live (non-null) entries.
  int Count() const;
  bool IsEmpty() const { return Count() == 0; }
  // Unlinks the null entries left by removals during walks.
  void PurgeRemoved();

  bool Contains(const oAny* object) const;
  oAny* FirstAny() const;
  // The live objects in list order.
  QVector<oAny*> ToVector() const;

  // Same number of live objects, pairwise equal by oAny::IsEqual in order.
  // Null entries (left by a running walk) are skipped on both sides.
  bool operator==(const cObjListBase& other) const;
  bool operator!=(const cObjListBase& other) const { return !(*this == other); }

  // A walk written out inline (without an iterator) brackets itself with
  // these, exactly as an attached iterator does; cObjListWalk does it for a
  // scope.
  void BeginIteration();
  void EndIteration();

  // Inspection.
  int IterationCount() const { return m_block->iterations; }
  int RemovedCount() const { return m_block->removed; }
  int EntryCount() const { return static_cast<int>(m_block->entries.size()); }
  int ShareCount() const { return m_block->handles; }
  bool SharesBlockWith(const cObjListBase& other) const { return m_block == other.m_block; }

private:
  friend class cObjListIteratorBase;
  static void Release(tObjListBlock* block, bool handle);

  tObjListBlock* m_block;
};

// The untyped iterator. It holds a share of the block it walks, so a walk
// stays valid even when every handle of its list goes during the walk (the
// objects are then deleted when the walk ends).
class cObjListIteratorBase
{
public:
  cObjListIteratorBase() = default;
  explicit cObjListIteratorBase(const cObjListBase& list) { BeginAny(list); }
  cObjListIteratorBase(const cObjListIteratorBase&) = delete;
  cObjListIteratorBase& operator=(const cObjListIteratorBase&) = delete;
  ~cObjListIteratorBase() { Detach(); }

  // Attaches to the list (detaching from the former one) and stands on the
  // first live entry.
  void BeginAny(const cObjListBase& list);
  oAny* CurrentAny() const;
  // Moves to the next live entry; false at the end.
  bool Next();
  bool IsAttached() const { return m_block != nullptr; }

private:
  void Detach();

  tObjListBlock* m_block = nullptr;
  std::list<oAny*>::iterator m_pos;
};

// Brackets an inline walk of a list: the list counts as walked while it lives.
class cObjListWalk
{
public:
  explicit cObjListWalk(cObjListBase& list) : m_list(list) { m_list.BeginIteration(); }
  ~cObjListWalk() { m_list.EndIteration(); }
  cObjListWalk(const cObjListWalk&) = delete;
  cObjListWalk& operator=(const cObjListWalk&) = delete;

private:
  cObjListBase& m_list;
};

// The typed list handle over element pointers of type P (oAny*, oNet* ...).
template <class P>
class cObjList : public cObjListBase
{
  static_assert(std::is_pointer<P>::value, "cObjList takes a pointer type");

public:
  using Element = std::remove_pointer_t<P>;

  cObjList() = default;

  void Insert(P object, P before = nullptr) { InsertAny(Up(object), Up(before)); }
  P Take(P object) { return Down(TakeAny(Up(object))); }
  P First() const { return Down(FirstAny()); }
  QVector<P> Items() const
  {
    QVector<P> result;
    for (oAny* object : ToVector())
      result.append(Down(object));
    return result;
  }

private:
  static oAny* Up(P object) { return object; }
  static P Down(oAny* object) { return static_cast<P>(object); }
};

// The typed iterator. The canonical walk:
//   cObjListIterator<oNet*> it;
//   for (it.Begin(sheet->Nets()); it.Current(); it.Next()) ...
template <class P>
class cObjListIterator : public cObjListIteratorBase
{
  static_assert(std::is_pointer<P>::value, "cObjListIterator takes a pointer type");

public:
  cObjListIterator() = default;
  explicit cObjListIterator(const cObjListBase& list) : cObjListIteratorBase(list) {}

  void Begin(const cObjListBase& list) { BeginAny(list); }
  P Current() const { return static_cast<P>(CurrentAny()); }
};

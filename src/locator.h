// Spatial index of the design objects on one layer.
//
// Every layer of a drawing owns one cLocator. An object is entered under its
// bounding rectangle at the time of entry; that rectangle is kept with the
// object (oAny::GetStoredRect) and is what removal looks for, so an object
// must be removed before its geometry changes and entered again afterwards.
// The layer wraps Insert and Remove and keeps the object's entered flag.
//
// Queries append every object whose entered box meets a rectangle or a
// straight segment (touching counts); the order of the answers carries no
// meaning.
#pragma once

#include <QVector>

#include <cstdint>
#include <memory>

class oAny;
struct tRect;

class cLocator
{
public:
  cLocator();
  cLocator(const cLocator&) = delete;
  cLocator& operator=(const cLocator&) = delete;
  ~cLocator();

  // Enters the object under its current bounding rectangle and stores that
  // rectangle in the object.
  void Insert(oAny* object);
  // Removes the entry made of the object's stored rectangle and the object;
  // reports the assertion "RetCode" and changes nothing when there is none.
  bool Remove(oAny* object);
  // Destroys the tree and all entries.
  void Clear();

  void QueryBox(const tRect& rect, QVector<oAny*>& result) const;
  void QuerySegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QVector<oAny*>& result) const;

  // Number of entries.
  int Count() const { return m_count; }
  bool HasTree() const { return m_tree != nullptr; }

private:
  struct tTree;
  std::unique_ptr<tTree> m_tree;  // made on the first insertion
  int m_count = 0;
};

// Renaming a net on every sheet of a schematic or module, keeping the port
// references that the rename may touch aside while the sheets work.

#include "o_schematic.h"

#include "o_bus.h"
#include "o_module.h"
#include "o_net.h"
#include "o_pinref.h"
#include "o_port.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "sheetrename.h"

#include <QRegularExpression>
#include <QVector>

#include <memory>

namespace
{
// The old and the new name of a net renamed throughout the container.
constexpr int NOTIFY_NET_RENAMED_THROUGHOUT = 15;

void Send(oSchematicBase* owner, int kind, oAny* object = nullptr, const QString& first = QString(),
          const QString& second = QString())
{
  tNotification notification(kind, object);
  notification.texts[0] = first;
  notification.texts[1] = second;
  owner->Notify(notification);
}

// The stem of a name that ends in digits after at least one other character
// (no ',', '[' or ']' anywhere): the name without its trailing digits. Empty
// when the name does not qualify.
QString NetStem(const QString& name)
{
  static const QRegularExpression qualifies(QStringLiteral("^[^,\\[\\]]+\\d+$"));
  if (!qualifies.match(name).hasMatch())
    return QString();
  int end = name.size();
  while (end > 0 && name.at(end - 1).isDigit())
    --end;
  return name.left(end);
}

// The port references held during one rename, in the order they were found.
struct tHeldPorts
{
  QVector<oPortRef*> order;
  QVector<oAny*> ports;

  void Add(oPortRef* reference)
  {
    if (reference && !order.contains(reference))
      order.append(reference);
  }
  // Every port reference on the segments of the net or bus; with a port
  // given, only those that refer to it.
  void AddFrom(const oAny* owner, const oAny* port)
  {
    const oStructured* structured = owner ? owner->AsStructured() : nullptr;
    if (!structured)
      return;
    cObjListIterator<oAny*> segments;
    for (segments.Begin(structured->Children()); segments.Current(); segments.Next())
    {
      const oSegment* segment = segments.Current()->AsSegment();
      if (!segment)
        continue;
      cObjListIterator<oAny*> items;
      for (items.Begin(segment->Children()); items.Current(); items.Next())
        if (oPortRef* reference = items.Current()->AsPortRef())
          if (!port || reference->GetPortObject() == port)
            Add(reference);
    }
  }
};

bool HasLiveModule(const oSchematic* schematic)
{
  cObjListIterator<oModule*> it;
  it.Begin(schematic->Modules());
  return it.Current() != nullptr;
}
}  // namespace

bool oSchematicBase::RenameNet(const QString& oldName, const QString& newName)
{
  oSchematic* schematic = TopSchematic();
  oModule* module = AsModule();
  tHeldPorts held;
  if (schematic && HasLiveModule(schematic))
  {
    const QString oldStem = NetStem(oldName);
    const QString newStem = NetStem(newName);
    QString pattern;
    if (!oldStem.isEmpty() && !newStem.isEmpty() && oldStem != newStem)
      pattern = QStringLiteral("(%1|%2)").arg(QRegularExpression::escape(oldStem), QRegularExpression::escape(newStem));
    else if (!oldStem.isEmpty() || !newStem.isEmpty())
      pattern = QRegularExpression::escape(oldStem.isEmpty() ? newStem : oldStem);
    if (!pattern.isEmpty())
    {
      const QRegularExpression busPattern(QStringLiteral("^") + pattern + QStringLiteral("\\["));
      for (oSheet* sheet : SheetVector())
      {
        cObjListIterator<oBus*> buses;
        for (buses.Begin(sheet->Buses()); buses.Current(); buses.Next())
          if (busPattern.match(buses.Current()->GetName()).hasMatch())
            held.AddFrom(buses.Current(), nullptr);
      }
    }
    // In a module, the port references at each instance of the module
    // (FindModInstsOf) that refer to its port of the old name are held too:
    // on the instance's sheet, those on bus segments for a bus port, else
    // those on net segments. Module instances are not objects yet, so a
    // module has no instance whose references could be held.
  }

  // The placeholder that the held references point at while the sheets
  // rename; it belongs to nothing.
  std::unique_ptr<oPort> placeholder(new oPort(nullptr));
  for (oPortRef* reference : held.order)
  {
    Send(this, NOTIFY_PORT_DISCONNECTING, reference);
    held.ports.append(reference->GetPortObject());
    reference->Set(reference->GetModInstObject(), placeholder.get());
  }

  Send(this, tNotification::SUSPEND_ANNOTATION);
  bool renamed = false;
  for (oSheet* sheet : SheetVector())
    if (SheetRename::RenameNet(sheet, oldName, newName))
      renamed = true;
  Send(this, tNotification::RESUME_ANNOTATION);

  if (renamed)
  {
    // A module gives the hierarchical names of the rename at each of its
    // instances; module instances place no module yet, so there are none.
    if (!module)
      Send(this, NOTIFY_NET_RENAMED_THROUGHOUT, nullptr, oldName, newName);
    if (oNet* net = FindNet(newName))
      Send(this, NOTIFY_NET_CLASS_CHANGED, net);
  }

  for (int i = 0; i < held.order.size(); ++i)
  {
    oPortRef* reference = held.order.at(i);
    reference->Set(reference->GetModInstObject(), held.ports.at(i));
    Send(this, NOTIFY_PORT_CONNECTED, reference);
  }
  return renamed;
}

// The board's answers to names typed as command parameters and to SHOW
// patterns, the switch of the current assembly variant, and the frame cells
// of the elements (members of oBoard declared in o_board.h).
#include "o_board.h"

#include "cstools.h"
#include "drawingowner.h"
#include "o_attribute.h"
#include "o_boardgroup.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_frame.h"
#include "o_package.h"
#include "o_pseudo.h"
#include "o_signal.h"
#include "o_variant.h"
#include "texthelpers.h"
#include "undo.h"

#include <QRegularExpression>

#include <algorithm>

namespace
{
const char* const kContext = "o_board";

QString Tr(const char* text)
{
  return TranslateInContext(kContext, text);
}

// The attribute text of the element that carries the name; null when none.
oAny* ElementAttributeText(const oElement* element, const QString& name)
{
  const oAttribute* attribute = element->FindAttribute(name, false);
  if (!attribute)
    return nullptr;
  for (oAny* child : element->Children().Items())
    if (child && child->AsAttribute() == attribute)
      return child;
  return nullptr;
}
}  // namespace

// ---- names ----

oAny* oBoard::FindObjectByName(const QString& name, QString* errorText, bool)
{
  auto fail = [&](const QString& message) -> oAny* {
    if (errorText)
      *errorText = message;
    return nullptr;
  };
  if (oElement* element = FindElement(name))
    return element;
  if (oBoardGroup* group = FindGroup(name))
  {
    if (group->IsSelectableGroup())
      return group;
    return fail(Tr("Non-selectable group: %1").arg(name));
  }
  const int arrow = name.indexOf(QLatin1Char('>'));
  if (arrow >= 1)
  {
    const QString elementName = name.left(arrow);
    const QString attributeName = name.mid(arrow + 1);
    if (const oElement* element = FindElement(elementName))
    {
      oAny* text = ElementAttributeText(element, attributeName);
      if (!text)
        return fail(
            Tr("Element '%1' has no attribute or accessible placeholder '%2'").arg(elementName, attributeName));
      if (text->AsAttribute()->GetDisplay() == TEXT_SHOW_OFF)
        return fail(Tr("Attribute '%1' of element '%2' is not visible").arg(attributeName, elementName));
      return text;
    }
  }
  return fail(Tr("Unknown element: %1").arg(name));
}

QString oBoard::FindMatchingObjects(const QString& pattern, oContainer* container)
{
  const QRegularExpression matcher(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
  bool several = false;
  QStringList texts;
  // One kind of object: matches go to the container, and the text is the
  // info text of a single match or the count and the sorted names.
  auto collect = [&](const cObjListBase& list, const char* heading) {
    QStringList names;
    QString firstInfo;
    cObjListIterator<oAny*> it;
    for (it.Begin(list); it.Current(); it.Next())
    {
      oAny* object = it.Current();
      if (!matcher.match(object->GetName()).hasMatch())
        continue;
      if (container)
        container->Add(object);
      if (names.isEmpty())
        firstInfo = object->GetInfoText();
      names << object->GetName();
    }
    if (names.size() > 1)
    {
      std::sort(names.begin(), names.end());
      texts << Tr(heading).arg(names.size()).arg(JoinWithEllipsis(names, 5));
      several = true;
    }
    else if (names.size() == 1 && !firstInfo.isEmpty())
      texts << firstInfo;
  };
  collect(m_signals, "Signals: %1 (%2)");
  collect(m_elements, "Elements: %1 (%2)");
  collect(m_groups, "Persistent groups: %1 (%2)");
  QString result = texts.join(QStringLiteral(" / "));
  if (several)
    result = Tr("%1: ").arg(pattern) + result;
  return result;
}

// ---- assembly variants ----

bool oBoard::SetCurrentVariant(const QString& name, bool record)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return false;
  const QString previousName = drawing->GetVariantName();
  oVariantDef* previous = previousName.isEmpty() ? nullptr : FindVariantDef(previousName);
  oVariantDef* definition = nullptr;
  if (!name.isEmpty())
  {
    definition = FindVariantDef(name);
    if (!definition)
      return false;
  }
  drawing->SetVariantName(definition ? definition->GetName() : QString());
  if (iDrawingOwner* owner = drawing->GetOwner())
    owner->RefreshDevice();
  if (record)
    if (cUndoHandler* handler = GetUndoHandler())
      handler->RecordVariantSwitch(definition, previous, false);
  return true;
}

// ---- frame locations ----

void oBoard::UpdateFrameLocations()
{
  m_frameLocations.clear();
  std::unique_ptr<tFrameGrid> grid;
  for (oAny* object : Children().Items())
    if (const oFrame* frame = object ? object->AsFrame() : nullptr)
    {
      grid.reset(new tFrameGrid(*frame, tRotation(), tPoint{0, 0}));
      break;
    }
  for (const oElement* element : m_elements.Items())
  {
    if (grid)
      break;
    const oPackage* package = element ? element->GetPackage() : nullptr;
    if (!package)
      continue;
    for (oAny* object : package->Children().Items())
      if (const oFrame* frame = object ? object->AsFrame() : nullptr)
      {
        grid.reset(new tFrameGrid(*frame, element->GetRotation(), tPoint{element->X(), element->Y()}));
        break;
      }
  }
  if (grid)
    for (const oElement* element : m_elements.Items())
    {
      if (!element)
        continue;
      int column = 0;
      int row = 0;
      grid->Locate(element->X(), element->Y(), column, row);
      m_frameLocations.insert(element, uint16_t(((column & 0xFF) << 8) | (row & 0xFF)));
    }
  m_frameLocationsValid = true;
}

uint16_t oBoard::GetFrameLocation(const oElement* element)
{
  if (!m_frameLocationsValid)
    UpdateFrameLocations();
  return m_frameLocations.value(element, 0);
}

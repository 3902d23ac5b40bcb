#include "drawingsettings.h"

#include "o_drawin.h"
#include "o_layer.h"

void CopyTextSettingsTo(const oDrawing& drawing, tDrawingTextSettings& settings)
{
  settings.alwaysVectorFont = drawing.GetAlwaysVectorFont();
  settings.keepOldVectorFont = drawing.GetKeepOldVectorFont();
  settings.verticalText = drawing.GetVerticalText();
  settings.boardLike = drawing.IsBoardLike();
}

void TakeBoardLayerLook(oDrawing& drawing)
{
  TakeBoardLayerLook(drawing, drawing.GetPartnerDrawing());
}

void TakeBoardLayerLook(oDrawing& drawing, const oDrawing* partner)
{
  if (!drawing.GetSchematic())
    return;
  cObjListIterator<oLayer*> it;
  for (it.Begin(drawing.Layers()); it.Current(); it.Next())
  {
    oLayer* layer = it.Current();
    const int number = layer->GetNumber();
    if (number < 1 || number > 80)
      continue;
    const bool hidden = (number >= 29 && number <= 36) || (number >= 39 && number <= 45);
    layer->SetVisible(!hidden);
    if (partner)
      if (const oLayer* board = partner->FindLayer(number))
      {
        layer->SetColour(board->GetColour());
        layer->SetFill(board->GetFill());
      }
  }
}

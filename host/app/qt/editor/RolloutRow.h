// Room for the host's own controls inside a rollout built from a plug-in's template: a row opened
// under the controls of one parameter, the rollout growing so that everything under the row keeps
// its place relative to the rest.
#pragma once

#include <QRect>

#include "iparamm2.h"

class DialogWindow;

// The rollout of map as the host's window system built it; null when it has none.
DialogWindow* RolloutDialog(IParamMap2& map);

// The smallest rectangle, in the rollout's pixels, around the controls the param map binds to
// parameter id (a number field and its spinner, a set of radio buttons); empty when none shows.
QRect ParamControlsRect(IParamMap2& map, ParamID id);

// Opens a row `height` pixels high under `above`: every control whose top is at or below
// above's bottom moves down by height, every control around above (a group box that holds it)
// grows by height, and so does the dialog. Controls beside `above` stay.
void OpenRowBelow(DialogWindow& dialog, const QRect& above, int height);

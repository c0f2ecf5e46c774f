#pragma once
// The parts of the map editor that paint and hold what is edited: the painters, the keep-out
// cells, the test character and the tool objects. The command part and the windows have their own
// headers (maptoolcommand.h, maptooluimgr.h).

#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolattribute.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolpaint.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/toolplayer.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/toolobject/toolobject.h"

/*
 * Places the test character once; while it exists, further spawns leave its position alone.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolparts.h"

void CToolPlayer::Spawn(float x, float y, float z)
{
    if (m_bExists)
        return;
    m_bExists = true;
    m_fX = x;
    m_fY = y;
    m_fZ = z;
}

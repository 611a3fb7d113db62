/*
 * Either button takes down a held note's cursor, places nothing and answers true, whatever object
 * is held.
 */
#include "tools/markertool.h"

#include "song/musicobjectimpl.h"

bool MarkerTool::OnLButtonDown(owl::TDC& dc, int, int, unsigned) {
    if (m_dragObject && m_dragObject->IsNote()) EraseUserCursor(dc);
    return true;
}

bool MarkerTool::OnRButtonDown(owl::TDC& dc, int, int, unsigned) {
    if (m_dragObject && m_dragObject->IsNote()) EraseUserCursor(dc);
    return true;
}

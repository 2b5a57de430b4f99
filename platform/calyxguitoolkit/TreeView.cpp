/*
 * Sets up a read-only, single-selection tree whose rows share one height.
 */
#include "TreeView.h"

namespace CalyxGUIToolkit {

CTreeView::CTreeView(QWidget* pParent) : QTreeView(pParent)
{
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

} // namespace CalyxGUIToolkit

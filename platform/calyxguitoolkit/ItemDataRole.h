#pragma once

#include <QMetaType>
#include <QObject>

namespace CalyxGUIToolkit {
Q_NAMESPACE

// Item data roles the toolkit's views, delegates and proxies read. Models put
// these values in their items; the numbers are fixed because host pages and
// plug-ins exchange them.
enum CItemDataRole
{
    NoneRole = 0,

    // Page key of a row (column 0), "Page001" ... for the paged views.
    PageKeyRole = 356,

    // Header section data: 1 = CTableView's header draws a check box in the
    // section; its state is the section's Qt::CheckStateRole data.
    HeaderCheckRole = 386,

    // The text a sort/filter proxy sorts and filters by.
    SortFilterRole = 396,

    // Operation icons of a cell (QPixmap or QIcon), drawn side by side by
    // CTableDelegate in this order; a click on one is reported with its role.
    OperationIcon1Role = 436,
    OperationIcon2Role = 437,
    OperationIcon3Role = 438,

    // Tool tips of the three operation icons.
    OperationTip1Role = 466,
    OperationTip2Role = 467,
    OperationTip3Role = 468,

    // Marks a cell whose operation icon is given as a path (valid data = yes).
    IconPathFlagRole = 676,
    // Resource or file path of that icon; views load it into OperationIcon1Role.
    IconPathRole = 792,
};
Q_ENUM_NS(CItemDataRole)

// Number of operation icons a cell can carry (roles 436.., tips 466..).
constexpr int kOperationIconCount = 3;

// Registers CItemDataRole for queued connections and QVariant; the toolkit
// views call it themselves, plug-ins may call it earlier. Idempotent.
void RegisterItemDataRoleMetaType();

} // namespace CalyxGUIToolkit

Q_DECLARE_METATYPE(CalyxGUIToolkit::CItemDataRole)

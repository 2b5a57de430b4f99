/*
 * Shows several source models as one tree: their top-level rows follow each other in the order the
 * models were added, and each row keeps its own children. A proxy index carries a Node pointer,
 * which is null for a top-level row and otherwise names the source parent. MapToSource() and
 * MapFromSource() translate through it, and the reading and writing methods go through them.
 * ConnectModel() replays changes in a source as changes of this model. An index is usable as long
 * as its Node lives, so nodes are freed only in a reset or after their parent row is gone.
 */
#include "CombinationModel.h"

#include <algorithm>

namespace CalyxGUIToolkit {

// The column count is fixed here and not taken from the sources. It is at least 1, because
// children hang from column 0.
CCombination_Model::CCombination_Model(int iColumnCount, QObject* pParent)
    : QAbstractItemModel(pParent), m_iColumnCount(std::max(1, iColumnCount))
{
}

// The member vectors are destroyed before QObject's own destructor would cut the connections, so a
// late signal from a source could otherwise reach them.
CCombination_Model::~CCombination_Model()
{
    for (QAbstractItemModel* pModel : qAsConst(m_vecModels))
        disconnect(pModel, nullptr, this, nullptr);
}

void CCombination_Model::AddModel(QAbstractItemModel* pModel)
{
    // A model is identified by its pointer when offsets are worked out, so it can appear once
    // only.
    if (pModel == nullptr || pModel == this || m_vecModels.contains(pModel))
        return;
    const int iRows = pModel->rowCount();
    const int iFirst = rowCount();
    // An empty model has no valid row range to announce. With 5 rows present and 3 new ones, the
    // range is 5 to 7.
    if (iRows > 0)
        beginInsertRows(QModelIndex(), iFirst, iFirst + iRows - 1);
    // The append must sit between begin and end, because it is what makes rowCount() grow.
    m_vecModels.append(pModel);
    if (iRows > 0)
        endInsertRows();
    ConnectModel(pModel);
}

QVector<QAbstractItemModel*> CCombination_Model::Models() const
{
    return m_vecModels;
}

void CCombination_Model::ConnectModel(QAbstractItemModel* pModel)
{
    // Top-level rows of a model sit after the rows of the models before it.
    connect(pModel, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, pModel](const QModelIndex& miParent, int iFirst, int iLast) {
                // With 5 rows in the models before this one, a top-level insert at 2 to 3 is
                // announced as 7 to 8. Below a parent, row numbers are the same in the source and
                // here.
                const int iShift = miParent.isValid() ? 0 : OffsetOf(pModel);
                beginInsertRows(ProxyParentOf(miParent), iFirst + iShift, iLast + iShift);
            });
    connect(pModel, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(pModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, pModel](const QModelIndex& miParent, int iFirst, int iLast) {
                const int iShift = miParent.isValid() ? 0 : OffsetOf(pModel);
                beginRemoveRows(ProxyParentOf(miParent), iFirst + iShift, iLast + iShift);
            });
    connect(pModel, &QAbstractItemModel::rowsRemoved, this, [this] {
        // Ending the removal first lets Qt invalidate persistent indexes below the removed rows
        // while their nodes still exist.
        endRemoveRows();
        // Nodes of removed parents are no longer reachable from any index.
        m_vecNodes.erase(std::remove_if(m_vecNodes.begin(), m_vecNodes.end(),
                                        [](const std::unique_ptr<Node>& pNode) {
                                            // Nodes of surviving parents keep their address, since
                                            // the vector holds them by unique_ptr, so indexes
                                            // pointing at them stay usable.
                                            return !pNode->miSourceParent.isValid();
                                        }),
                         m_vecNodes.end());
    });
    connect(pModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& miTopLeft, const QModelIndex& miBottomRight, const QVector<int>& vecRoles) {
                // A source may have more columns than are shown. With 3 shown, a change in columns
                // 1 to 5 is passed on as 1 to 2, and one that starts at column 3 is dropped.
                if (miTopLeft.column() >= m_iColumnCount)
                    return;
                const QModelIndex miFrom = MapFromSource(miTopLeft);
                const QModelIndex miSourceTo =
                    miBottomRight.sibling(miBottomRight.row(), std::min(miBottomRight.column(), m_iColumnCount - 1));
                const QModelIndex miTo = MapFromSource(miSourceTo);
                if (miFrom.isValid() && miTo.isValid())
                    emit dataChanged(miFrom, miTo, vecRoles);
            });
    // Moves and layout changes are rare in the models shown here: a reset keeps it simple.
    connect(pModel, &QAbstractItemModel::modelAboutToBeReset, this, &CCombination_Model::BeginReset);
    connect(pModel, &QAbstractItemModel::modelReset, this, &CCombination_Model::EndReset);
    connect(pModel, &QAbstractItemModel::layoutAboutToBeChanged, this, &CCombination_Model::BeginReset);
    connect(pModel, &QAbstractItemModel::layoutChanged, this, &CCombination_Model::EndReset);
    connect(pModel, &QAbstractItemModel::rowsAboutToBeMoved, this, &CCombination_Model::BeginReset);
    connect(pModel, &QAbstractItemModel::rowsMoved, this, &CCombination_Model::EndReset);
    connect(pModel, &QAbstractItemModel::columnsAboutToBeInserted, this, &CCombination_Model::BeginReset);
    connect(pModel, &QAbstractItemModel::columnsInserted, this, &CCombination_Model::EndReset);
    connect(pModel, &QAbstractItemModel::columnsAboutToBeRemoved, this, &CCombination_Model::BeginReset);
    connect(pModel, &QAbstractItemModel::columnsRemoved, this, &CCombination_Model::EndReset);
    connect(pModel, &QObject::destroyed, this, &CCombination_Model::OnModelDestroyed);
}

void CCombination_Model::BeginReset()
{
    // Resets of several sources can overlap, and Qt expects one begin and one end. The counter
    // lets the outermost pair through.
    if (m_iResetDepth++ == 0)
        beginResetModel();
}

void CCombination_Model::EndReset()
{
    // An end without a matching begin is ignored; an inner end just lowers the depth.
    if (m_iResetDepth == 0 || --m_iResetDepth > 0)
        return;
    // Freed before endResetModel(), whose signal makes views ask for new indexes and so build new
    // nodes.
    m_vecNodes.clear();
    endResetModel();
}

void CCombination_Model::OnModelDestroyed(QObject* pModel)
{
    beginResetModel();
    // By the time destroyed() arrives the model part of the object is gone, so the pointer serves
    // just to find the entry to remove.
    m_vecModels.removeAll(static_cast<QAbstractItemModel*>(pModel));
    m_vecNodes.clear();
    endResetModel();
}

// Returns the one Node for a source parent, creating it on first use. Qt compares internal
// pointers when it compares indexes, so two nodes for one parent would make equal indexes differ.
// The search is linear in the number of parents met so far.
CCombination_Model::Node* CCombination_Model::NodeFor(const QModelIndex& miSourceParent) const
{
    // Cells of one row stand for the same parent, so the key is always taken from column 0.
    const QModelIndex miKey = miSourceParent.sibling(miSourceParent.row(), 0);
    for (const auto& pNode : m_vecNodes) {
        if (pNode->miSourceParent.isValid() && pNode->miSourceParent == miKey)
            return pNode.get();
    }
    auto pNode = std::make_unique<Node>();
    pNode->pModel = const_cast<QAbstractItemModel*>(miKey.model());
    pNode->miSourceParent = miKey;
    m_vecNodes.push_back(std::move(pNode));
    return m_vecNodes.back().get();
}

// Models of 3, 4 and 2 rows have the offsets 0, 3 and 7. A model that is not in the list gets the
// total row count.
int CCombination_Model::OffsetOf(const QAbstractItemModel* pModel) const
{
    int iOffset = 0;
    for (const QAbstractItemModel* pCur : m_vecModels) {
        if (pCur == pModel)
            return iOffset;
        iOffset += pCur->rowCount();
    }
    return iOffset;
}

QModelIndex CCombination_Model::ProxyParentOf(const QModelIndex& miSourceParent) const
{
    return miSourceParent.isValid() ? MapFromSource(miSourceParent.sibling(miSourceParent.row(), 0)) : QModelIndex();
}

QModelIndex CCombination_Model::MapToSource(const QModelIndex& miProxy) const
{
    if (!miProxy.isValid() || miProxy.model() != this)
        return QModelIndex();
    const auto* pNode = static_cast<const Node*>(miProxy.internalPointer());
    if (pNode == nullptr) {
        // With models of 3 and 4 rows, row 5 is past the first, becomes 5 - 3 = 2 and is row 2 of
        // the second.
        int iRow = miProxy.row();
        for (QAbstractItemModel* pModel : m_vecModels) {
            const int iRows = pModel->rowCount();
            if (iRow < iRows)
                return pModel->index(iRow, miProxy.column());
            iRow -= iRows;
        }
        return QModelIndex();
    }
    // Without this check an invalid parent would make the source return one of its top-level rows
    // instead of a child.
    if (!pNode->miSourceParent.isValid())
        return QModelIndex();
    return pNode->pModel->index(miProxy.row(), miProxy.column(), pNode->miSourceParent);
}

// Gives an invalid index for columns that are not shown and for models that were not added.
// Top-level rows are shifted by their model's offset; child rows keep their number and get the
// parent's Node.
QModelIndex CCombination_Model::MapFromSource(const QModelIndex& miSource) const
{
    if (!miSource.isValid() || miSource.column() >= m_iColumnCount ||
        !m_vecModels.contains(const_cast<QAbstractItemModel*>(miSource.model())))
        return QModelIndex();
    const QModelIndex miSourceParent = miSource.parent();
    if (!miSourceParent.isValid())
        return createIndex(OffsetOf(miSource.model()) + miSource.row(), miSource.column(), nullptr);
    return createIndex(miSource.row(), miSource.column(), NodeFor(miSourceParent));
}

QModelIndex CCombination_Model::index(int iRow, int iColumn, const QModelIndex& miParent) const
{
    // Checks row and column against rowCount() and columnCount(), so the code below works on
    // positions in range.
    if (!hasIndex(iRow, iColumn, miParent))
        return QModelIndex();
    if (!miParent.isValid())
        return createIndex(iRow, iColumn, nullptr);
    const QModelIndex miSourceParent = MapToSource(miParent);
    if (!miSourceParent.isValid())
        return QModelIndex();
    return createIndex(iRow, iColumn, NodeFor(miSourceParent));
}

QModelIndex CCombination_Model::parent(const QModelIndex& miChild) const
{
    if (!miChild.isValid())
        return QModelIndex();
    const auto* pNode = static_cast<const Node*>(miChild.internalPointer());
    if (pNode == nullptr || !pNode->miSourceParent.isValid())
        return QModelIndex();
    // The proxy row is worked out afresh from the stored source parent, so nodes need no update
    // when rows are added or removed in the models before.
    return MapFromSource(pNode->miSourceParent);
}

int CCombination_Model::rowCount(const QModelIndex& miParent) const
{
    if (!miParent.isValid()) {
        int iRows = 0;
        for (const QAbstractItemModel* pModel : m_vecModels)
            iRows += pModel->rowCount();
        return iRows;
    }
    // Matches columnCount() and NodeFor(): children belong to column 0, and the other cells of a
    // row have none.
    if (miParent.column() != 0)
        return 0;
    const QModelIndex miSource = MapToSource(miParent);
    return miSource.isValid() ? miSource.model()->rowCount(miSource) : 0;
}

int CCombination_Model::columnCount(const QModelIndex& miParent) const
{
    return miParent.isValid() && miParent.column() != 0 ? 0 : m_iColumnCount;
}

// Where the source has no index for a cell, such as a column it lacks, the value is empty; flags()
// returns no flags for the same cell.
QVariant CCombination_Model::data(const QModelIndex& miIndex, int iRole) const
{
    const QModelIndex miSource = MapToSource(miIndex);
    return miSource.isValid() ? miSource.data(iRole) : QVariant();
}

bool CCombination_Model::setData(const QModelIndex& miIndex, const QVariant& value, int iRole)
{
    const QModelIndex miSource = MapToSource(miIndex);
    // No dataChanged is emitted here: the source's own signal comes back through ConnectModel()
    // and is passed on from there.
    return miSource.isValid() && const_cast<QAbstractItemModel*>(miSource.model())->setData(miSource, value, iRole);
}

Qt::ItemFlags CCombination_Model::flags(const QModelIndex& miIndex) const
{
    const QModelIndex miSource = MapToSource(miIndex);
    return miSource.isValid() ? miSource.flags() : Qt::NoItemFlags;
}

} // namespace CalyxGUIToolkit

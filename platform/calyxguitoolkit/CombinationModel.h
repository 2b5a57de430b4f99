#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QVector>

#include <memory>
#include <vector>

namespace CalyxGUIToolkit {

// Shows several models one after the other: the top-level rows of the first,
// then those of the second, ... with each row's own children below it. The
// column count is fixed at construction. Changes of the models pass through.
class CCombination_Model : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit CCombination_Model(int iColumnCount, QObject* pParent = nullptr);
    ~CCombination_Model() override;

    // Appends a model after those already added (a model is added once).
    void AddModel(QAbstractItemModel* pModel);
    QVector<QAbstractItemModel*> Models() const;

    QModelIndex MapToSource(const QModelIndex& miProxy) const;
    QModelIndex MapFromSource(const QModelIndex& miSource) const;

    QModelIndex index(int iRow, int iColumn, const QModelIndex& miParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& miChild) const override;
    int rowCount(const QModelIndex& miParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& miParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& miIndex, int iRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& miIndex, const QVariant& value, int iRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& miIndex) const override;

private:
    // The children of one source parent share a node; a proxy index below the
    // top level points at the node of its source parent.
    struct Node
    {
        QAbstractItemModel* pModel = nullptr;
        QPersistentModelIndex miSourceParent;
    };

    Node* NodeFor(const QModelIndex& miSourceParent) const;
    int OffsetOf(const QAbstractItemModel* pModel) const;
    QModelIndex ProxyParentOf(const QModelIndex& miSourceParent) const;
    void ConnectModel(QAbstractItemModel* pModel);
    void BeginReset();
    void EndReset();
    void OnModelDestroyed(QObject* pModel);

    int m_iColumnCount = 1;
    QVector<QAbstractItemModel*> m_vecModels;
    mutable std::vector<std::unique_ptr<Node>> m_vecNodes;
    int m_iResetDepth = 0;
};

} // namespace CalyxGUIToolkit

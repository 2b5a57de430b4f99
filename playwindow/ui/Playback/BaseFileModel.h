#pragma once

#include <calyxguitoolkit/StandardItemModel.h>

#include <QList>

namespace CalyxPlayWindow {

// A table of files or tags: the header is built from column codes, and column 0
// carries the running row number.
class CBaseFileModel : public CalyxGUIToolkit::CStandardItemModel
{
    Q_OBJECT
public:
    enum ColumnCode {
        kCheckIndexColumn = 1,
        kIndexColumn = 2,
        kCameraColumn = 3,
        kTagNameColumn = 4,
        kTimeColumn = 5,
        kStartTimeColumn = 6,
        kEndTimeColumn = 7,
        kSizeColumn = 8,
        kStatusColumn = 9,
        kEditColumn = 10,
        kDeleteColumn = 11,
        kLocatingColumn = 12,
    };

    // Header roles.
    static constexpr int kHeaderCheckableRole = Qt::UserRole + 130;
    static constexpr int kColumnCodeRole = Qt::UserRole + 131;
    static constexpr int kColumnWidthRole = Qt::UserRole + 132;
    // Item roles.
    static constexpr int kRowNumberRole = Qt::UserRole + 140;
    static constexpr int kActionIconRole = Qt::UserRole + 180;
    static constexpr int kFileSizeRole = Qt::UserRole + 1000;
    static constexpr int kLocateTimeRole = Qt::UserRole + 1008;

    CBaseFileModel(const QList<int>& listColumnCodes, QObject* pParent = nullptr);

    // The first column whose header carries the code, or -1.
    int GetColumnByCode(unsigned int uCode) const;
    void SetIndexCheckable(bool bCheckable);
    // The first row whose code-1 item is checked; invalid when none is.
    QModelIndex GetFirstCheckedIndex() const;

public slots:
    // Numbers the rows from 1 in column 0.
    void OnUpdateIndex();

protected:
    void InitHeader(const QList<int>& listColumnCodes);
    // The column's header code; 0 when the column has none.
    int ColumnCode(int iColumn) const;

private:
    // One queued renumbering for any number of row changes before it runs, so a
    // table filled row by row is numbered once.
    void ScheduleUpdateIndex();

    bool m_bUpdateIndexQueued = false;
};

} // namespace CalyxPlayWindow

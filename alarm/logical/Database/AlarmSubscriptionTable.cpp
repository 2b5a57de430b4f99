/*
 * Loads and saves per-code subscription flags through the shared connection. Loading first queries
 * each item, filling flags and collecting codes without a row, then inserts those codes in a
 * single transaction. Saving updates the changed items, also in one transaction. Codes are bound
 * as decimal text, the flag as integer 0 or 1.
 */
#include "AlarmSubscriptionTable.h"

#include "CurrentKorvaneDBConn.h"

namespace KorvanePlugin {

namespace {

const char* const kSelectSql = "SELECT * FROM AlarmSubscription WHERE CIDCode = ?";
const char* const kInsertSql = "INSERT INTO AlarmSubscription (CIDCode, OrderStatus) VALUES (?, ?)";
const char* const kUpdateSql = "UPDATE AlarmSubscription SET OrderStatus = ? WHERE CIDCode = ?";

// An index into the SELECT * row, so it holds only while OrderStatus stays the table's second
// column.
constexpr int kOrderStatusColumn = 1;

} // namespace

bool AlarmSubscriptionTable::Load(std::vector<AlarmSubscriptionItem>& items)
{
    if (items.empty())
        return false;

    CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Instance();
    // Points into items, so the vector must not grow or shrink before the last loop.
    std::vector<AlarmSubscriptionItem*> missing;
    for (AlarmSubscriptionItem& item : items) {
        Tabulon::CSQLite3Recordset recordset;
        // A failed read is not taken for a missing row: inserting then would
        // duplicate a row that exists.
        if (!pConn->ExecuteNoThrow(kSelectSql, recordset, {std::to_string(item.m_iCIDCode)}))
            return false;
        if (recordset.IsEOF())
            missing.push_back(&item);
        else
            item.m_bSubscribed = recordset.GetInt(kOrderStatusColumn) != 0;
    }
    if (missing.empty())
        return true;

    if (!pConn->Begin())
        return false;
    for (AlarmSubscriptionItem* pItem : missing) {
        if (!pConn->ExecuteNoThrow(kInsertSql, {std::to_string(pItem->m_iCIDCode), int64_t{1}})) {
            pConn->Rollback();
            return false;
        }
    }
    if (!pConn->CommitOrRollback())
        return false;
    // Set only after the commit: a failed insert leaves these flags as the caller passed them,
    // though flags read from stored rows are already filled.
    for (AlarmSubscriptionItem* pItem : missing)
        pItem->m_bSubscribed = true;
    return true;
}

bool AlarmSubscriptionTable::Save(const std::vector<AlarmSubscriptionItem>& items)
{
    CCurrentKorvaneDBConn* pConn = CCurrentKorvaneDBConn::Instance();
    if (!pConn->Begin())
        return false;
    for (const AlarmSubscriptionItem& item : items) {
        if (!item.m_bChanged)
            continue;
        if (!pConn->ExecuteNoThrow(kUpdateSql, {int64_t{item.m_bSubscribed ? 1 : 0}, std::to_string(item.m_iCIDCode)})) {
            pConn->Rollback();
            return false;
        }
    }
    // The changed marks stay set, since items is const; clearing them is left to the caller.
    return pConn->CommitOrRollback();
}

} // namespace KorvanePlugin

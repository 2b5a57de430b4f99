#pragma once

#include "listener/CIDAlarmRecord.h"

#include <calyxdesk/AlarmLinkageRecord.h>

#include <QObject>

#include <cstddef>
#include <new>
#include <string>
#include <utility>

namespace KorvanePlugin {

using AlarmLinkageRecord = calyxdesk::AlarmLinkageRecord;

// The pool's report when it cannot supply an event.
class CEventPoolBadAlloc : public std::bad_alloc
{
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

// One accepted CID alarm on its way to the live list. Allocated from a
// process-wide pool that grows by 32 events; allocation failure throws
// CEventPoolBadAlloc. The listener owns each event and frees it once its
// emission has returned: receivers read it during the call only.
class CCIDAlarmInfoEvent final : public QObject
{
    Q_OBJECT
public:
    CCIDAlarmInfoEvent(const CIDAlarmRecord& record, const AlarmLinkageRecord& linkage, int iValue);
    ~CCIDAlarmInfoEvent() override;

    CIDAlarmRecord GetAlarmRecord() const;
    const AlarmLinkageRecord& GetLinkageRecord() const { return m_linkage; }

    void SetCIDCode(const std::string& strCIDCode) { m_strCIDCode = strCIDCode; }
    const std::string& GetCIDCode() const { return m_strCIDCode; }
    void SetTexts(const QString& strFirst, const QString& strSecond);

    // true for the first caller only: however many pages receive the event,
    // the alarm is written to the log once. Receivers run on one thread.
    bool TakeLogTurn() const { return !std::exchange(m_bLogged, true); }

    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    // Events alive now (constructed and not yet destroyed), for leak checks.
    static int LiveCount();

private:
    CIDAlarmRecord m_record;
    AlarmLinkageRecord m_linkage;
    std::string m_strCIDCode;
    QString m_strFirstText;
    QString m_strSecondText;
    int m_iFirstValue = -1;
    int m_iSecondValue = 1;
    mutable bool m_bLogged = false;
};

} // namespace KorvanePlugin

/*
 * Turns a recording's type number into a caption, a unified type number and a slider colour by
 * looking it up in one of two range tables. The calls that take a file first look at its kind: for
 * kinds with a record type, the file is cast to the matching class and its ATM flag picks the
 * table. Other kinds use a small table of their own, which has no captions. Nothing is remembered
 * between calls, and a failed lookup gives a neutral result.
 */
#include "ParsePlaybackFile.h"

#include <retrova/PlaybackFile.h>

#include <QColor>

#include <optional>

namespace CalyxPlayWindow {

namespace {

using Retrova::CPlaybackFile;
using TimeSegment = CParsePlaybackFile::TimeSegment;

// Returned for a type without a row and also for type 255, which has one, so callers cannot tell
// the two apart by this value.
constexpr int kNoUnifiedType = -1;

// Slider colours of the record types.
constexpr QRgb kBlue = qRgb(99, 125, 236);
constexpr QRgb kPink = qRgb(248, 71, 126);
constexpr QRgb kGreen = qRgb(21, 184, 155);
constexpr QRgb kYellow = qRgb(247, 199, 5);
constexpr QRgb kSand = qRgb(243, 186, 112);
constexpr QRgb kBrown = qRgb(197, 113, 45);
constexpr QRgb kLemon = qRgb(255, 239, 11);

// Record types iFirst..iLast share one row. A row without a colour leaves
// the segment's brush as it was.
struct RecordTypeRow
{
    // Both ends are inclusive, and a single type repeats its number. Ranges in one table should
    // not overlap, since the first match wins.
    int iFirst;
    int iLast;
    // Source text only: QT_TRANSLATE_NOOP marks it for extraction, and Caption() translates it at
    // each lookup.
    const char* pszCaption;
    // One numbering serves both tables: "Command" is 6 in each, while type 2 is 4 in the normal
    // table and 14 in the ATM one.
    int iUnifiedType;
    // When false, the colour field is a filler and is not read.
    bool bColoured;
    QRgb colour;
};

// The numbering has gaps: 7, 8, 14, 21 and 24, for example, have no row. "Intelligent Detection"
// is spread over several rows because its types are not contiguous; all of them give unified type
// 19.
constexpr RecordTypeRow kNormalRows[] = {
    {0, 0, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Schedule"), 1, true, kBlue},
    {1, 1, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Motion Detection"), 2, true, kPink},
    {2, 2, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Alarm"), 4, true, kPink},
    {3, 3, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Alarm | Motion"), 3, true, kPink},
    {4, 4, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Alarm & Motion"), 5, true, kPink},
    {5, 5, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Command"), 6, true, kGreen},
    {6, 6, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Manual Record"), 8, true, kYellow},
    {9, 9, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Intelligent Record"), 9, true, kPink},
    {10, 10, QT_TRANSLATE_NOOP("CParsePlaybackFile", "PIR Alarm"), 10, true, kPink},
    {11, 11, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Wireless Alarm"), 11, true, kPink},
    {12, 12, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Help Alarm"), 12, true, kPink},
    {13, 13, QT_TRANSLATE_NOOP("CParsePlaybackFile", "All Event"), 7, true, kPink},
    {15, 20, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Intelligent Detection"), 19, true, kPink},
    {22, 22, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Synchronize Record"), 26, true, kPink},
    {23, 23, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Move Back Record"), 27, true, kPink},
    {25, 25, QT_TRANSLATE_NOOP("CParsePlaybackFile", "POS"), 25, true, kPink},
    {34, 34, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Intelligent Detection"), 19, true, kPink},
    {36, 38, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Intelligent Detection"), 19, true, kPink},
    {42, 42, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Intelligent Detection"), 19, true, kPink},
    {52, 52, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Intelligent Detection"), 19, true, kPink},
    {255, 255, QT_TRANSLATE_NOOP("CParsePlaybackFile", "All"), kNoUnifiedType, false, 0},
};

// Not a superset of the normal table: 7 and 8 exist only here, while 22 to 52 have no row. Type 22
// therefore gives 26 there and -1 here. Shared types may also differ in colour, as motion
// detection does.
constexpr RecordTypeRow kATMRows[] = {
    {0, 0, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Schedule"), 1, true, kBlue},
    {1, 1, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Motion Detection"), 2, true, kSand},
    {2, 2, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Approach Alarm"), 14, true, kBrown},
    {3, 3, QT_TRANSLATE_NOOP("CParsePlaybackFile", "CashOut Alarm"), 15, true, kBrown},
    {4, 4, QT_TRANSLATE_NOOP("CParsePlaybackFile", "CashIn Alarm"), 16, true, kBrown},
    {5, 5, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Command"), 6, true, kGreen},
    {6, 6, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Manual Record"), 8, true, kYellow},
    {7, 7, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Vibration Alarm"), 17, true, kBrown},
    {8, 8, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Environment Alarm"), 18, true, kBrown},
    {9, 9, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Intelligent Record"), 9, true, kPink},
    {10, 10, QT_TRANSLATE_NOOP("CParsePlaybackFile", "PIR Alarm"), 10, true, kPink},
    {11, 11, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Wireless Alarm"), 11, true, kPink},
    {12, 12, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Help Alarm"), 12, true, kPink},
    {13, 13, QT_TRANSLATE_NOOP("CParsePlaybackFile", "All Event"), 7, true, kPink},
    {15, 20, QT_TRANSLATE_NOOP("CParsePlaybackFile", "Intelligent Detection"), 19, true, kPink},
    {255, 255, QT_TRANSLATE_NOOP("CParsePlaybackFile", "All"), kNoUnifiedType, false, 0},
};

template <size_t N>
const RecordTypeRow* FindRow(const RecordTypeRow (&rows)[N], int iRecordType)
{
    // The array size is deduced, so a new row needs no count to be updated. Type 17 matches the
    // row 15..20; type 14 matches none and gives null. The returned pointer refers to a static
    // table and stays valid.
    for (const RecordTypeRow& row : rows) {
        if (iRecordType >= row.iFirst && iRecordType <= row.iLast)
            return &row;
    }
    return nullptr;
}

template <size_t N>
QString Caption(const RecordTypeRow (&rows)[N], int iRecordType)
{
    const RecordTypeRow* pRow = FindRow(rows, iRecordType);
    // The translation context is this class's name, which must stay equal to the one written in
    // the table rows or the captions would appear untranslated.
    return pRow ? CParsePlaybackFile::tr(pRow->pszCaption) : QString();
}

template <size_t N>
int UnifiedType(const RecordTypeRow (&rows)[N], int iRecordType)
{
    const RecordTypeRow* pRow = FindRow(rows, iRecordType);
    return pRow ? pRow->iUnifiedType : kNoUnifiedType;
}

template <size_t N>
void Colour(const RecordTypeRow (&rows)[N], int iRecordType, TimeSegment& segment)
{
    const RecordTypeRow* pRow = FindRow(rows, iRecordType);
    if (pRow && pRow->bColoured)
        segment.brush = QBrush(QColor(pRow->colour));
}

// Kinds without a record type: one colour and one unified type each.
struct PlainKindRow
{
    int iKind;
    QRgb colour;
    int iUnifiedType;
};

const PlainKindRow* FindPlainKind(int iKind)
{
    // QColor computes this at run time, so this table is built on the first call instead of being
    // constexpr like the two above. It must precede the rows that copy it.
    static const QRgb red = QColor(Qt::red).rgb();
    static const PlainKindRow rows[] = {
        {2, kBrown, 20},
        {CPlaybackFile::Label, kLemon, 22},
        {6, red, 21},
        {7, red, 21},
    };
    for (const PlainKindRow& row : rows) {
        if (row.iKind == iKind)
            return &row;
    }
    return nullptr;
}

// The record type a file carries, when its kind has one and its class matches that kind.
struct FileRecordType
{
    int iRecordType;
    bool bATM;
};

template <class ContinuousFile>
std::optional<FileRecordType> ContinuousRecordType(const CPlaybackFile* pFile)
{
    // The kind is only a number the file reports, so the real class is checked before its getters
    // are used. A mismatch yields no record type.
    const auto* pTyped = dynamic_cast<const ContinuousFile*>(pFile);
    if (!pTyped)
        return std::nullopt;
    return FileRecordType{pTyped->GetRecordType(), pTyped->GetATMFlag()};
}

bool HasRecordType(int iKind)
{
    // Must list the same kinds as the switch in RecordTypeOf. A kind added only there would get a
    // caption, but its colour and unified type would still be looked up among the plain kinds.
    return iKind == CPlaybackFile::DVR || iKind == CPlaybackFile::NAS || iKind == CPlaybackFile::NVR
           || iKind == CPlaybackFile::Skylet;
}

std::optional<FileRecordType> RecordTypeOf(const CPlaybackFile* pFile)
{
    switch (pFile->GetFileKind()) {
    case CPlaybackFile::DVR:
        return ContinuousRecordType<Retrova::CDVRContinuousFile>(pFile);
    case CPlaybackFile::NAS:
        return ContinuousRecordType<Retrova::CNASContinuousFile>(pFile);
    case CPlaybackFile::NVR:
        return ContinuousRecordType<Retrova::CNVRContinuousFile>(pFile);
    case CPlaybackFile::Skylet:
        // The flag is fixed to false for this kind, so its types are read from the normal table.
        if (const auto* pSkylet = dynamic_cast<const Retrova::CSkyletFile*>(pFile))
            return FileRecordType{pSkylet->GetRecordType(), false};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

QString CParsePlaybackFile::GetTypeName(int iRecordType)
{
    return Caption(kNormalRows, iRecordType);
}

QString CParsePlaybackFile::GetATMTypeName(int iRecordType)
{
    return Caption(kATMRows, iRecordType);
}

int CParsePlaybackFile::GetUnifiedType(int iRecordType)
{
    return UnifiedType(kNormalRows, iRecordType);
}

int CParsePlaybackFile::GetATMUnifiedType(int iRecordType)
{
    return UnifiedType(kATMRows, iRecordType);
}

void CParsePlaybackFile::GetTypeColor(int iRecordType, TimeSegment& segment)
{
    Colour(kNormalRows, iRecordType, segment);
}

void CParsePlaybackFile::GetATMTypeColor(int iRecordType, TimeSegment& segment)
{
    Colour(kATMRows, iRecordType, segment);
}

void CParsePlaybackFile::GetFileTypeColor(const Retrova::CPlaybackFile* pFile, TimeSegment& segment)
{
    if (!pFile)
        return;
    const int iKind = pFile->GetFileKind();
    // Provisional: the kind stays in place for plain kinds and for a file whose class does not
    // match, and is replaced below once a record type is known.
    segment.iType = iKind;
    if (HasRecordType(iKind)) {
        const std::optional<FileRecordType> record = RecordTypeOf(pFile);
        if (!record)
            return;
        if (record->bATM)
            GetATMTypeColor(record->iRecordType, segment);
        else
            GetTypeColor(record->iRecordType, segment);
        // Set even when the table had no colour to give: type 14 stores 14 here and keeps the old
        // brush.
        segment.iType = record->iRecordType;
        return;
    }
    if (const PlainKindRow* pPlain = FindPlainKind(iKind))
        segment.brush = QBrush(QColor(pPlain->colour));
}

int CParsePlaybackFile::GetFileUnifiedType(const Retrova::CPlaybackFile* pFile)
{
    if (!pFile)
        return kNoUnifiedType;
    const int iKind = pFile->GetFileKind();
    if (HasRecordType(iKind)) {
        const std::optional<FileRecordType> record = RecordTypeOf(pFile);
        if (!record)
            return kNoUnifiedType;
        // Record type 3 gives 15 with the ATM flag and 3 without it.
        return record->bATM ? GetATMUnifiedType(record->iRecordType) : GetUnifiedType(record->iRecordType);
    }
    const PlainKindRow* pPlain = FindPlainKind(iKind);
    // Kinds 6 and 7 both give 21; a kind in neither group gives -1.
    return pPlain ? pPlain->iUnifiedType : kNoUnifiedType;
}

QString CParsePlaybackFile::GetFileTypeName(const Retrova::CPlaybackFile* pFile)
{
    if (!pFile)
        return QString();
    // There is no fallback to the plain kinds here, so a label file has a colour and a unified
    // type but an empty caption.
    const std::optional<FileRecordType> record = RecordTypeOf(pFile);
    if (!record)
        return QString();
    // NAS and cloud files name their type from the normal table whatever their flag.
    const int iKind = pFile->GetFileKind();
    // This limit applies to the caption alone. A NAS file of type 2 with the flag set is captioned
    // "Alarm", yet its colour and unified type (14) come from the ATM table.
    const bool bByATM = record->bATM && (iKind == CPlaybackFile::DVR || iKind == CPlaybackFile::NVR);
    return bByATM ? GetATMTypeName(record->iRecordType) : GetTypeName(record->iRecordType);
}

} // namespace CalyxPlayWindow

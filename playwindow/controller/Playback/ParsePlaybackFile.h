#pragma once

#include <calyxguitoolkit/TimeSliderData.h>

#include <QCoreApplication>
#include <QString>

namespace Retrova {
class CPlaybackFile;
}

namespace CalyxPlayWindow {

// The record type of a found file read through the device's two tables (the
// normal one and the ATM one): its caption, unified type and slider colour.
class CParsePlaybackFile
{
    Q_DECLARE_TR_FUNCTIONS(CParsePlaybackFile)

public:
    using TimeSegment = CalyxGUIToolkit::struTimeSliderData::TimeSegmentParam;

    // Types outside a table give an empty caption, unified type -1 and leave
    // the segment's brush as it was.
    static QString GetTypeName(int iRecordType);
    static QString GetATMTypeName(int iRecordType);
    static int GetUnifiedType(int iRecordType);
    static int GetATMUnifiedType(int iRecordType);
    static void GetTypeColor(int iRecordType, TimeSegment& segment);
    static void GetATMTypeColor(int iRecordType, TimeSegment& segment);

    // By the file's kind; a file whose class does not match its kind has no
    // record type (unified type -1, empty caption, brush untouched).
    static void GetFileTypeColor(const Retrova::CPlaybackFile* pFile, TimeSegment& segment);
    static int GetFileUnifiedType(const Retrova::CPlaybackFile* pFile);
    static QString GetFileTypeName(const Retrova::CPlaybackFile* pFile);
};

} // namespace CalyxPlayWindow

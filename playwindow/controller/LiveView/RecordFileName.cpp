/*
 * Derives names by editing strings and checking for existing files; nothing is created or renamed.
 * A clip and its picture count as a pair, so a name is free only when both are absent.
 */
#include "RecordFileName.h"

#include <QFileInfo>

namespace CalyxPlayWindow {
namespace RecordFileName {

namespace {

// Where the file name starts: after the last separator of either kind.
int FileNameStart(const QString& strPath)
{
    // Without a separator both searches give -1, so the name starts at 0.
    const int iSlash = qMax(strPath.lastIndexOf(QLatin1Char('/')), strPath.lastIndexOf(QLatin1Char('\\')));
    return iSlash + 1;
}

// The last "." of the file name, or -1.
int ExtensionStart(const QString& strPath)
{
    const int iStart = FileNameStart(strPath);
    const int iDot = strPath.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder, or one that opens the file name as in "rec/.clip", is not an extension.
    return iDot > iStart ? iDot : -1;
}

// Neither the clip nor its picture is there.
bool IsFree(const QString& strPath)
{
    return !QFileInfo::exists(strPath) && !QFileInfo::exists(PicturePath(strPath));
}

} // namespace

QString FinishedClipPath(const QString& strPath, const QString& strBegin, const QString& strEnd)
{
    const QString strInsert = QLatin1Char('_') + strBegin + QLatin1Char('_') + strEnd;
    const int iStart = FileNameStart(strPath);
    // With begin 10 and end 11, "rec/cam_01.mp4" becomes "rec/cam_10_11_01.mp4", and "rec/cam.mp4"
    // becomes "rec/cam_10_11.mp4".
    int iAt = strPath.lastIndexOf(QLatin1Char('_'));
    if (iAt < iStart) {
        iAt = ExtensionStart(strPath);
        if (iAt < 0)
            iAt = strPath.size();
    }
    QString strNew = strPath;
    strNew.insert(iAt, strInsert);
    return strNew;
}

QString PicturePath(const QString& strClipPath)
{
    const int iDot = ExtensionStart(strClipPath);
    return (iDot < 0 ? strClipPath : strClipPath.left(iDot)) + QStringLiteral(".jpg");
}

QString FreePath(const QString& strPath, int iMaxTries)
{
    if (IsFree(strPath))
        return strPath;
    const int iDot = ExtensionStart(strPath);
    const QString strStem = iDot < 0 ? strPath : strPath.left(iDot);
    // Keeps its dot, so "cam.mp4" gives "cam(1).mp4" and a bare "cam" gives "cam(1)".
    const QString strExtension = iDot < 0 ? QString() : strPath.mid(iDot);
    for (int i = 1; i <= iMaxTries; ++i) {
        const QString strCandidate = QStringLiteral("%1(%2)%3").arg(strStem).arg(i).arg(strExtension);
        if (IsFree(strCandidate))
            return strCandidate;
    }
    return QString();
}

} // namespace RecordFileName
} // namespace CalyxPlayWindow

#pragma once
// Names of a finished live-view record and its picture.

#include <QString>

namespace CalyxPlayWindow {
namespace RecordFileName {

// The clip's new path: "_" + begin + "_" + end inserted before the last "_" of the
// file name (never of the folder); without one, before the file name's extension.
QString FinishedClipPath(const QString& strPath, const QString& strBegin, const QString& strEnd);
// The clip path with the file name's extension replaced by ".jpg".
QString PicturePath(const QString& strClipPath);
// The path itself when neither it nor its picture exists, else the first free "name(n).ext"
// (n from 1 to iMaxTries); empty when none is free.
QString FreePath(const QString& strPath, int iMaxTries);

} // namespace RecordFileName
} // namespace CalyxPlayWindow

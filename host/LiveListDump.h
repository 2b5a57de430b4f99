#pragma once

#include <QString>

class QWidget;

// Writes what the page's live list shows, for checks from outside: a first
// line "# " with the category check-box texts, then the visible columns'
// headers and every listed row, tab separated. false with the reason.
bool DumpLiveList(const QWidget* pPage, const QString& strPath, QString& strError);

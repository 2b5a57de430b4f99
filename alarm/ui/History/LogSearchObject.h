#pragma once

#include <QList>
#include <QObject>

namespace CalyxGUIToolkit {
class CTreeViewItem;
}

namespace KorvanePlugin {

// A search of the history page, run off the GUI thread.
class CLogSearchObject : public QObject
{
    Q_OBJECT
public:
    explicit CLogSearchObject(QObject* pParent = nullptr) : QObject(pParent) {}

    // Ends a running search and returns once it has ended.
    virtual void Stop() = 0;
    // Hands the rows of the last search to the caller, who owns them from then on.
    virtual void TakeResults(QList<CalyxGUIToolkit::CTreeViewItem*>& results) = 0;
};

} // namespace KorvanePlugin

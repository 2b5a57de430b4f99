/*
 * Finds a widget from a path such as "Window/Panel/Button#2". Split turns the path into steps of a
 * name and a match number; Find picks a window for the first step and then searches the
 * descendants of each widget found for the next. Numbers count matches from 1 in depth-first
 * order, so they depend on the order of the children. A path that cannot be parsed or followed
 * gives null and a reason.
 */
#include "WidgetPath.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

const QChar kStepSeparator = QLatin1Char('/');
const QChar kIndexMark = QLatin1Char('#');

QString ClassNameWithoutNamespace(const QWidget* pWidget)
{
    // "CalyxPlayWindow::CPTZControlDialog" becomes "CPTZControlDialog"; a name without "::" stays
    // as it is.
    const QString strClass = QLatin1String(pWidget->metaObject()->className());
    const int iColons = strClass.lastIndexOf(QLatin1String("::"));
    return iColons < 0 ? strClass : strClass.mid(iColons + 2);
}

QString Describe(const CWidgetPath::Step& step)
{
    // The number 1 is left out, so messages show a first match by its name alone.
    return step.iIndex == 1 ? step.strName : step.strName + kIndexMark + QString::number(step.iIndex);
}

// Depth first, each parent before its children: the order widgets made with
// their parent were created in.
void CollectMatches(const QWidget* pParent, const QString& strName, std::vector<QWidget*>& matches)
{
    for (QObject* pChild : pParent->children()) {
        auto* pWidget = qobject_cast<QWidget*>(pChild);
        if (!pWidget)
            continue;
        // The search goes on below a match, so a match nested in another one counts as well.
        if (CWidgetPath::Matches(pWidget, strName))
            matches.push_back(pWidget);
        CollectMatches(pWidget, strName, matches);
    }
}

// The windows among pParent's descendants (dialogs made with a parent), in tree order.
void CollectWindows(const QWidget* pParent, std::vector<QWidget*>& windows)
{
    for (QObject* pChild : pParent->children()) {
        auto* pWidget = qobject_cast<QWidget*>(pChild);
        if (!pWidget)
            continue;
        if (pWidget->isWindow())
            windows.push_back(pWidget);
        CollectWindows(pWidget, windows);
    }
}

} // namespace

bool CWidgetPath::Matches(const QWidget* pWidget, const QString& strName)
{
    return pWidget->objectName() == strName || ClassNameWithoutNamespace(pWidget) == strName
           || QLatin1String(pWidget->metaObject()->className()) == strName;
}

bool CWidgetPath::Split(const QString& strPath, std::vector<Step>& steps, QString& strError)
{
    steps.clear();
    if (strPath.isEmpty()) {
        strError = QStringLiteral("no widget path");
        return false;
    }
    for (const QString& strPart : strPath.split(kStepSeparator)) {
        Step step;
        // "Button#2" gives the name "Button" and the number 2. "Button#0" and "Button#x" are
        // refused for their number, "#2" and "a//b" for an empty name.
        const int iMark = strPart.indexOf(kIndexMark);
        step.strName = iMark < 0 ? strPart : strPart.left(iMark);
        if (step.strName.isEmpty()) {
            strError = QStringLiteral("widget path '%1' has an empty step").arg(strPath);
            return false;
        }
        if (iMark >= 0) {
            bool bOk = false;
            step.iIndex = strPart.mid(iMark + 1).toInt(&bOk);
            if (!bOk || step.iIndex < 1) {
                strError = QStringLiteral("widget path '%1': '%2' is no match number (#1 is the first)")
                               .arg(strPath, strPart);
                return false;
            }
        }
        steps.push_back(step);
    }
    return true;
}

QWidget* CWidgetPath::Find(const QString& strPath, QWidget* pMainWindow, QString& strError)
{
    std::vector<Step> steps;
    if (!Split(strPath, steps, strError))
        return nullptr;

    std::vector<QWidget*> matches;
    const Step& top = steps.front();
    // The main window's own name skips the search and the visibility check. It yields one match at
    // most, so "#2" on it fails.
    if (top.strName == QLatin1String(kMainWindow)) {
        if (pMainWindow)
            matches.push_back(pMainWindow);
    } else {
        // The main window's tree first (its dialogs among them), then windows of their own.
        std::vector<QWidget*> windows;
        if (pMainWindow) {
            windows.push_back(pMainWindow);
            CollectWindows(pMainWindow, windows);
        }
        // Windows with a parent are left out here, as they belong to their parent's tree.
        for (QWidget* pTop : QApplication::topLevelWidgets())
            if (!pTop->parentWidget())
                windows.push_back(pTop);
        // The main window can be listed twice, from its own tree and as a top-level widget.
        // Matching it once keeps "#2" from meaning the same window again.
        for (QWidget* pWindow : windows)
            if (pWindow->isVisible() && Matches(pWindow, top.strName)
                && std::find(matches.begin(), matches.end(), pWindow) == matches.end())
                matches.push_back(pWindow);
        // A dialog is also known by its form, the widget its layout was set up on.
        if (matches.empty())
            for (QWidget* pWindow : windows)
                if (pWindow->isVisible())
                    CollectMatches(pWindow, top.strName, matches);
    }
    // The number counts from 1, so this check also keeps the index below in range.
    if (static_cast<int>(matches.size()) < top.iIndex) {
        strError = QStringLiteral("no window %1").arg(Describe(top));
        return nullptr;
    }
    QWidget* pWidget = matches[static_cast<size_t>(top.iIndex - 1)];
    QString strWalked = Describe(top);
    for (size_t i = 1; i < steps.size(); ++i) {
        matches.clear();
        // Looks at any depth, so a path may leave out the levels between. Hidden widgets count
        // here, unlike windows in the first step.
        CollectMatches(pWidget, steps[i].strName, matches);
        if (static_cast<int>(matches.size()) < steps[i].iIndex) {
            strError = QStringLiteral("no widget %1 in %2").arg(Describe(steps[i]), strWalked);
            return nullptr;
        }
        pWidget = matches[static_cast<size_t>(steps[i].iIndex - 1)];
        strWalked += kStepSeparator + Describe(steps[i]);
    }
    return pWidget;
}

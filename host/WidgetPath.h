#pragma once

#include <QString>

#include <vector>

class QWidget;

// A widget named from a top-level window: "main/Frame/QPushButton#2". The
// first step is "main" (the host's main window) or a visible top-level
// widget; each further step a descendant of the one before. A step matches
// by object name or by class name without its namespace; "#N" takes the N-th
// match (from 1) in the order of the widget tree, which is creation order for
// widgets made with their parent.
class CWidgetPath
{
public:
    struct Step
    {
        QString strName;
        int iIndex = 1;
    };

    static constexpr char kMainWindow[] = "main";

    // false with the reason for a path that is not well formed.
    static bool Split(const QString& strPath, std::vector<Step>& steps, QString& strError);
    // The widget, or null with the reason (which step matched nothing).
    static QWidget* Find(const QString& strPath, QWidget* pMainWindow, QString& strError);
    // Whether pWidget goes by strName: its object name or its class name, with or without namespace.
    static bool Matches(const QWidget* pWidget, const QString& strName);
};

#pragma once

#include <QString>

class QWidget;

// Writes a PNG of pWidget (a window gives the whole window) and prints
// "screenshot: PATH" on standard output; false with the reason otherwise.
bool WriteScreenshot(QWidget* pWidget, const QString& strPath, QString& strError);

/*
 * Grabs the widget into a pixmap, saves it as PNG whatever the path's suffix, and prints the
 * absolute path only once the save has succeeded.
 */
#include "Screenshot.h"

#include <QFileInfo>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

bool WriteScreenshot(QWidget* pWidget, const QString& strPath, QString& strError)
{
    const QPixmap shot = pWidget->grab();
    if (shot.isNull() || !shot.save(strPath, "PNG")) {
        strError = QStringLiteral("cannot write the screenshot %1").arg(strPath);
        return false;
    }
    QTextStream(stdout) << "screenshot: " << QFileInfo(strPath).absoluteFilePath() << Qt::endl;
    return true;
}

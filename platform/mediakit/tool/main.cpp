// korvane-stamp IMAGE...: prints the frame stamps found in each picture,
// one line per stamp: "x,y,w,h camera=<id> ms=<milliseconds since 1970>", then
// "pan=<deg> tilt=<deg> zoom=<x>" for a frame rendered from a PTZ view.

#include <mediakit/StampReader.h>

#include <QCoreApplication>
#include <QImageReader>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane-stamp IMAGE...\n");
        return 2;
    }
    int iStatus = 0;
    for (int i = 1; i < argc; ++i) {
        const QString strPath = QString::fromLocal8Bit(argv[i]);
        QImageReader reader(strPath);
        const QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "korvane-stamp: %s: %s\n", argv[i], qPrintable(reader.errorString()));
            iStatus = 1;
            continue;
        }
        for (const MediaKit::StampInfo& stamp : MediaKit::CStampReader::Read(image)) {
            // With several files each line names its file first.
            const QByteArray prefix = argc > 2 ? (strPath + QStringLiteral(": ")).toLocal8Bit() : QByteArray();
            std::printf("%s%d,%d,%d,%d camera=%d ms=%lld", prefix.constData(), stamp.rect.x(), stamp.rect.y(),
                        stamp.rect.width(), stamp.rect.height(), stamp.iCameraID, static_cast<long long>(stamp.i64Ms));
            if (stamp.bHasView)
                std::printf(" pan=%.1f tilt=%.1f zoom=%.1f", stamp.view.dPan, stamp.view.dTilt, stamp.view.dZoom);
            std::printf("\n");
        }
    }
    return iStatus;
}

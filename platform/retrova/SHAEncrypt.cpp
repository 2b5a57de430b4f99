#include "SHAEncrypt.h"

#include <QCryptographicHash>

namespace Retrova {

int SHAEncrypt(std::string& strTarget, const std::string& strSource, int iType)
{
    QCryptographicHash::Algorithm algorithm;
    switch (iType) {
    case 0: algorithm = QCryptographicHash::Sha1; break;
    case 1: algorithm = QCryptographicHash::Sha256; break;
    default: strTarget.clear(); return 0;
    }
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(strSource), algorithm).toHex();
    strTarget = hash.toStdString();
    return int(strTarget.size());
}

} // namespace Retrova

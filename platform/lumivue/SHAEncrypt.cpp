/*
 * Hashes a string with the chosen digest and returns hex text, 40 characters for SHA-1 or 64 for
 * SHA-256.
 */
#include "SHAEncrypt.h"

#include <QCryptographicHash>

namespace Lumivue {

bool SHAEncrypt(std::string& strOutput, const std::string& strInput, int iType)
{
    // Runs before the input is read, so the arguments must be different strings.
    strOutput.clear();
    QCryptographicHash::Algorithm algorithm;
    switch (iType) {
    case SHA_TYPE_1: algorithm = QCryptographicHash::Sha1; break;
    case SHA_TYPE_256: algorithm = QCryptographicHash::Sha256; break;
    default: return false;
    }
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(strInput), algorithm);
    strOutput = digest.toHex().toStdString();
    return true;
}

} // namespace Lumivue

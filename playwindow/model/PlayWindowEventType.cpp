/*
 * Narrows download codes to 0 through 6, so 7 becomes 0.
 */
#include "PlayWindowEventType.h"

namespace CalyxPlayWindow {

int TranslateDownloadCode(int iLibraryCode)
{
    return iLibraryCode >= 1 && iLibraryCode <= 6 ? iLibraryCode : 0;
}

} // namespace CalyxPlayWindow

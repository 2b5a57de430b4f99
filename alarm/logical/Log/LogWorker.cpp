#include "LogWorker.h"

#include "ProcessSingleton.h"
#include "logical/Database/CurrentKorvaneDBConn.h"

namespace KorvanePlugin {

Corvel::CMessageLoopWorkThread& LogWorker()
{
    // Stopping the worker at exit runs its queued tasks, which use the
    // connection: making the connection first gets it destroyed after the worker.
    static CCurrentKorvaneDBConn* const s_pConn = CCurrentKorvaneDBConn::Instance();
    (void)s_pConn;
    static CProcessSingleton<Corvel::CMessageLoopWorkThread> s_worker;
    return *s_worker.Get([] { return new Corvel::CMessageLoopWorkThread; });
}

} // namespace KorvanePlugin

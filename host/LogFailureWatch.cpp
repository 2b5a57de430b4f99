#include "LogFailureWatch.h"

#include <corvel/Log.h>

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

#include <mutex>

namespace {

// How the module's database layer begins its ERROR lines.
const char* const kDatabaseErrorPrefixes[] = {"data base ", "Log db "};

bool IsDatabaseError(const std::string& strMessage)
{
    for (const char* pszPrefix : kDatabaseErrorPrefixes)
        if (strMessage.rfind(pszPrefix, 0) == 0)
            return true;
    return false;
}

} // namespace

// Never created from a configuration file, so it keeps the skeleton's class
// registration; keeps one line, not every line, however long the run.
class CLogFailureWatch::CAppender : public log4cxx::AppenderSkeleton
{
public:
    explicit CAppender(std::string strTag) : m_strTag(std::move(strTag)) {}

    void close() override {}
    bool requiresLayout() const override { return false; }

    std::string FirstFailure() const
    {
        std::lock_guard<std::mutex> lock(m_failureMutex);
        return m_strFirstFailure;
    }

protected:
    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override
    {
        if (event->getLoggerName() != m_strTag)
            return;
        const int iLevel = event->getLevel()->toInt();
        const std::string strMessage = event->getMessage();
        const bool bFailure = iLevel >= log4cxx::Level::FATAL_INT ||
                              (iLevel >= log4cxx::Level::ERROR_INT && IsDatabaseError(strMessage));
        if (!bFailure)
            return;
        std::lock_guard<std::mutex> lock(m_failureMutex);
        if (m_strFirstFailure.empty())
            m_strFirstFailure = strMessage.empty() ? std::string("(no text)") : strMessage;
    }

private:
    const std::string m_strTag;
    mutable std::mutex m_failureMutex;
    std::string m_strFirstFailure;
};

CLogFailureWatch::CLogFailureWatch(const std::string& strTag) : m_pAppender(std::make_shared<CAppender>(strTag))
{
    // Configured first, so the watch is not taken for a configuration and the
    // console output stays.
    Corvel::details::CLog::EnsureConfigured();
    m_pAppender->setName(LOG4CXX_STR("KorvaneHostLogFailureWatch"));
    log4cxx::Logger::getRootLogger()->addAppender(m_pAppender);
}

CLogFailureWatch::~CLogFailureWatch()
{
    log4cxx::Logger::getRootLogger()->removeAppender(m_pAppender);
}

std::string CLogFailureWatch::FirstFailure() const
{
    return m_pAppender->FirstFailure();
}

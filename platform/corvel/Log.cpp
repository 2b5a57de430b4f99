/*
 * Sends messages to the log4cxx logger named by the tag, at info, error or fatal level. Each write
 * first makes sure that log4cxx has somewhere to send output, so callers need no set-up step.
 */
#include "Log.h"

#include <log4cxx/consoleappender.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/spi/loggerrepository.h>

#include <mutex>

namespace Corvel {
namespace details {

namespace {

void Write(const log4cxx::LevelPtr& level, const char* tag, const std::string& message,
           const log4cxx::spi::LocationInfo& location)
{
    CLog::EnsureConfigured();
    // A null tag becomes the empty name, since a string cannot be built from a null pointer.
    log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger(tag ? tag : "");
    logger->log(level, message, location);
}

} // namespace

void CLog::EnsureConfigured()
{
    static std::once_flag once;
    // Threads logging at the same time for the first time wait here until the set-up is finished.
    std::call_once(once, [] {
        // Asking for the root logger lets log4cxx run its own default
        // configuration (a log4cxx.xml / .properties file) first.
        log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
        // An appender on the root logger means a configuration was found, and adding the console
        // would print its messages a second way.
        if (!root->getAllAppenders().empty())
            return;
        auto layout = std::make_shared<log4cxx::PatternLayout>(
            LOG4CXX_STR("%d{yyyy-MM-dd HH:mm:ss,SSS} %-5p [%t] %c %F:%L - %m%n"));
        auto console = std::make_shared<log4cxx::ConsoleAppender>(layout, log4cxx::ConsoleAppender::getSystemErr());
        console->setName(LOG4CXX_STR("CorvelConsole"));
        log4cxx::helpers::Pool pool;
        console->activateOptions(pool);
        root->addAppender(console);
        // Marks the set-up as done, so that log4cxx does not try its default configuration again
        // on later logger look-ups.
        log4cxx::LogManager::getLoggerRepository()->setConfigured(true);
    });
}

void CLog::Info(const char* tag, const std::string& message, const log4cxx::spi::LocationInfo& location)
{
    Write(log4cxx::Level::getInfo(), tag, message, location);
}

void CLog::Error(const char* tag, const std::string& message, const log4cxx::spi::LocationInfo& location)
{
    Write(log4cxx::Level::getError(), tag, message, location);
}

void CLog::Fatal(const char* tag, const std::string& message, const log4cxx::spi::LocationInfo& location)
{
    Write(log4cxx::Level::getFatal(), tag, message, location);
}

} // namespace details
} // namespace Corvel

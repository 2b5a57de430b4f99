#pragma once

#include <memory>
#include <string>

// Watches the diagnostic lines of one logger tag while alive, for a failed
// alarm log: a FATAL line, or an ERROR line about the database (its text
// starting "data base " or "Log db "). Thread-safe; lines from any thread count.
class CLogFailureWatch
{
public:
    explicit CLogFailureWatch(const std::string& strTag);
    ~CLogFailureWatch();
    CLogFailureWatch(const CLogFailureWatch&) = delete;
    CLogFailureWatch& operator=(const CLogFailureWatch&) = delete;

    // The first failing line's text; empty while there is none.
    std::string FirstFailure() const;

private:
    class CAppender;
    std::shared_ptr<CAppender> m_pAppender;
};

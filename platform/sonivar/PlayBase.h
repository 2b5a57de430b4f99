#pragma once

namespace Sonivar {

// What every player offers whatever it plays.
class CPlayBase
{
public:
    CPlayBase();
    virtual ~CPlayBase();
    CPlayBase(const CPlayBase&) = delete;
    CPlayBase& operator=(const CPlayBase&) = delete;

    // The play port: unique in the process while the player lives.
    int GetPort() const { return m_iPort; }

    // This build renders no fish-eye expansion.
    virtual bool IsSupportFishEyeAndEagleFuc() const;

private:
    int m_iPort;
};

} // namespace Sonivar

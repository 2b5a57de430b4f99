#include "PublicClientController.h"

bool CPublicClientController::IsVoiceTalk()
{
    return !m_strVoiceTalkCamera.isEmpty();
}

void CPublicClientController::SetVoiceChannel(unsigned int uChannel)
{
    m_uVoiceChannel = uChannel;
}

unsigned int CPublicClientController::VoiceChannel() const
{
    return m_uVoiceChannel;
}

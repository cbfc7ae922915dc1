#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"

namespace ZOR
{
TRCManagerAdapter::TRCManagerAdapter()
{
    _instance = this;
}

TRCManagerAdapter::~TRCManagerAdapter() = default;

void TRCManagerAdapter::onFirstTRCFrame()
{
    // The localisation of the messages is read with the message templates.
    m_firstFrameDone = true;
}

void TRCManagerAdapter::update(f32 dt)
{
    (void)dt;
    if (!m_enabled)
        return;
    ++m_updateCount;
}

void TRCManagerAdapter::init()
{
    m_enabled = true;
    m_messagesAccepted = true;
}

bool TRCManagerAdapter::isDisplayingError() const
{
    return m_enabled && hasCurrentMessage();
}

bool TRCManagerAdapter::isDisplayingSystemError() const
{
    return m_enabled && hasCurrentMessage();
}
} // namespace ZOR

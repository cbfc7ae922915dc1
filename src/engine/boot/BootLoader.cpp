#include "engine/boot/BootLoader.h"

namespace ZOR
{
void BootLoader::init(StepFunction process)
{
    m_proc = process;
    m_jmpId = 0;
}

void BootLoader::update()
{
    if (!m_proc)
        return;
    while (m_proc(m_jmpId))
        ++m_jmpId;
}
} // namespace ZOR

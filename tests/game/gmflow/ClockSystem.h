#pragma once

// A system adapter whose clock the test sets.

#include "engine/AdaptersInterfaces/SystemAdapter.h"

namespace ZOR
{
class ClockSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return m_now; }
    f64 m_now = 0.0;
};
} // namespace ZOR

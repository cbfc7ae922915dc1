#include "engine/zinput/ZInputUtils.h"

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/zinput/ZActionMap.h"
#include "engine/zinput/ZInputDevice.h"

#include <cmath>

namespace ZOR
{
namespace InputUtils
{
namespace
{
// The gesture keywords, by the StringID of their text.
constexpr u32 kQueryIds[] = {
    StringID::StrToCRC("Axis"),  StringID::StrToCRC("Press"),     StringID::StrToCRC("Release"),
    StringID::StrToCRC("Hold"),  StringID::StrToCRC("Acc"),       StringID::StrToCRC("Mash"),
    StringID::StrToCRC("Swipe"), StringID::StrToCRC("DoubleTap"), StringID::StrToCRC("Tap"),
};
static_assert(kQueryIds[0] == 0x7D8913A2u && kQueryIds[8] == 0x06F2312Eu, "gesture keyword ids");

f64 systemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getTime() : 0.0;
}

// A vector of length 0.00001 or less becomes (0, 0); others length 1.
Vec2d unitOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    if (length <= 0.00001f)
        return Vec2d(0.0f, 0.0f);
    return v / length;
}

// The movement of the completed touch and its speed (infinite for a moving
// touch of no duration, 0 for a still one).
Vec2d touchMove(const SInputInfo& state)
{
    return Vec2d(state.f[3] - state.f[0], state.f[4] - state.f[1]);
}

f64 touchSpeed(const Vec2d& move, f64 duration)
{
    const f64 distance = move.norm();
    if (duration > 0.0)
        return distance / duration;
    return distance > 0.0 ? INFINITY : 0.0;
}
} // namespace

i32 TranslateQuery(StringID query)
{
    for (i32 kind = 0; kind < static_cast<i32>(sizeof(kQueryIds) / sizeof(kQueryIds[0])); ++kind)
    {
        if (kQueryIds[kind] == query.getId())
            return kind;
    }
    return ZInput::Query_Unknown;
}

void ProcessAxis(SInputInfo& state, f32 raw)
{
    const f32 old = state.f[0];
    if (old != 0.0f && raw == 0.0f)
    {
        state.pressState = 0;
        state.changed = true;
    }
    else if (old != 0.0f)
    {
        state.pressState = 2;
        state.changed = true;
    }
    else if (raw != 0.0f)
    {
        state.pressState = 1;
        state.changed = true;
    }
    if (old != raw)
    {
        state.f[0] = raw;
        state.changed = true;
    }
}

void ProcessButton(SInputInfo& state, i32 raw)
{
    const i32 s = state.pressState;
    if (s == 0 && raw == 1)
    {
        state.pressState = 1;
        state.changed = true;
    }
    else if ((s == 1 || s == 2) && raw == 0)
    {
        state.pressState = 0;
        state.changed = true;
    }
    else if (s == 1 && raw == 1)
    {
        state.pressState = 2;
        state.changed = true;
    }
}

void ProcessTouch(SInputInfo& state, const SInputInfo& raw)
{
    state.f[0] = raw.f[0];
    state.f[1] = raw.f[1];
    state.f[3] = raw.f[3];
    state.f[4] = raw.f[4];
    state.duration = raw.duration;
    state.changed = raw.changed;
}

bool UpdateActionInput(ZInput& input, u32 player, const SInputInfo& state, u32 frame)
{
    if (player >= input.players.size())
        return false;
    ZInput::PlayerStruct& mine = input.players[player];
    const bool isAxis = state.kind == SInputInfo::Kind_Axis;
    const bool isTouch = state.kind == SInputInfo::Kind_Touch;

    // A range on an axis is an open interval the value must lie in.
    if (isAxis && input.range != Vec2d::Zero())
    {
        const f32 value = state.f[0];
        if (!(value > input.range.x && value < input.range.y))
            return false;
    }

    input.queryKind = TranslateQuery(input.query);
    bool fire = false;
    switch (input.queryKind)
    {
    case ZInput::Query_Axis:
        fire = isAxis ? (state.f[0] != 0.0f || state.changed) : (state.pressState != 0 || state.changed);
        break;
    case ZInput::Query_Press:
        fire = state.pressState == 1;
        break;
    case ZInput::Query_Hold:
        fire = state.pressState == 2;
        break;
    case ZInput::Query_Release:
        fire = state.pressState == 0 && state.changed;
        break;
    case ZInput::Query_Acc:
    {
        const f32 first = state.f[1];
        const f32 second = state.f[4];
        const bool sameSign = (first > 0.0f && input.param1 > 0.0f) || (first < 0.0f && input.param1 < 0.0f);
        if (sameSign && first > second && std::fabs(first) > std::fabs(input.param1))
        {
            const f64 now = systemTime();
            if (mine.timer + input.param2 < now)
            {
                mine.timer = now;
                fire = true;
            }
        }
        break;
    }
    case ZInput::Query_Mash:
        mine.timer -= static_cast<f64>(input.param3) * LogicStep;
        if (mine.timer < 0.0)
            mine.timer = 0.0;
        if (state.pressState == 1)
        {
            mine.timer += input.param4;
            if (mine.timer > input.param1)
            {
                mine.timer = 0.0;
                fire = true;
            }
        }
        break;
    case ZInput::Query_Swipe:
    {
        if (!isTouch)
            break;
        const f64 d = state.duration;
        if (d < input.param1 || d > input.param2)
            break;
        const Vec2d move = touchMove(state);
        if (!(touchSpeed(move, d) > input.param3))
            break;
        fire = unitOrZero(input.range).dot(unitOrZero(move)) > input.param4;
        break;
    }
    case ZInput::Query_DoubleTap:
    {
        if (!isTouch)
            break;
        mine.timer += LogicStep;
        const f64 d = state.duration;
        if (d < 0.0)
            break;
        if (d >= input.param1)
        {
            mine.timer = 0.0;
            break;
        }
        if (d != 0.0 && touchSpeed(touchMove(state), d) > input.param3)
        {
            mine.counter = 0;
            mine.timer = 0.0;
            break;
        }
        if (mine.timer > input.param2)
        {
            mine.counter = 1;
        }
        else if (++mine.counter >= 2)
        {
            mine.counter = 0;
            fire = true;
        }
        mine.timer = 0.0;
        break;
    }
    case ZInput::Query_Tap:
    {
        if (!isTouch)
            break;
        if (mine.timer > 0.0)
        {
            mine.timer += LogicStep;
            if (mine.timer > input.param2)
            {
                mine.timer = 0.0;
                mine.counter = 0;
                fire = true;
            }
        }
        const f64 d = state.duration;
        if (d >= 0.0)
        {
            if (d >= input.param1)
                mine.timer = 0.0;
            else if (mine.timer == 0.0)
                mine.timer = LogicStep;
            else
                mine.timer = 0.0;
        }
        break;
    }
    default:
        break;
    }
    if (fire)
        mine.firedFrame = frame;
    return fire;
}
} // namespace InputUtils
} // namespace ZOR

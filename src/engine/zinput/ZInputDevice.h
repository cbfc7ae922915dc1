#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"

// An input device: one physical source of input (the game pad, the touch
// screen) presented to the input manager as a fixed array of named controls,
// each with a small state record refreshed once per frame. The device index
// is at the same time the input adapter's controller index that decides
// whether the device is valid and the player index under which the input
// manager keeps per-player state.

namespace ZOR
{
class ZAction;

// One control's state; the same record serves four control kinds.
struct SInputInfo
{
    enum Kind : u32
    {
        Kind_Axis = 0,
        Kind_Button = 1,
        Kind_Acc = 2,
        Kind_Touch = 3,
    };

    // Axis: f[0] the value. Accelerometer: the two vectors. Touch: start
    // point (f[0], f[1]) and end point (f[3], f[4]).
    f32 f[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // Press state of a button or (derived) of an axis: 0 idle, 1 just
    // pressed, 2 held. In a raw state of a button: 0 up, 1 down.
    i32 pressState = 0;
    u32 kind = Kind_Axis;
    // Touch: duration of the last completed touch (s), negative when none.
    f64 duration = -1.0;
    // Axis and button: changed in this refresh. Touch: a touch completed
    // since the last refresh.
    bool changed = false;

    f32 value() const { return f[0]; }
};

class IInputDevice
{
public:
    using SDeviceInfo = vector<SInputInfo, MemoryId::mId_Vector>;

    static constexpr u32 MaxControlNames = 64;

    explicit IInputDevice(u32 index) : m_index(index) {}
    virtual ~IInputDevice() = default;

    IInputDevice(const IInputDevice&) = delete;
    IInputDevice& operator=(const IInputDevice&) = delete;

    // True when the index is below the input adapter's controller count and
    // that controller is connected.
    virtual bool IsDeviceValid() const;
    virtual bool isTouchDevice() const { return false; }

    // On the first call builds the controls, then refreshes their states.
    void Update();
    // Matches the actions of one map against the control states for the
    // player of this device, marking what triggers with the frame number.
    void ProcessActions(vector<ZAction, MemoryId::mId_Vector>& actions, u32 frame);
    // The control index of a name, or -1.
    i32 TranslateControl(StringID name) const;

    u32 getIndex() const { return m_index; }
    bool isInitialized() const { return m_initialized; }
    u32 getControlCount() const { return m_controls.size(); }
    const SInputInfo& getControl(u32 i) const { return m_controls[i]; }

protected:
    // Builds m_controls and enters the names.
    virtual void InitDeviceInfo() = 0;
    // Fills the raw states of the controls (fields of the raw record).
    virtual void UpdateDeviceInfo(SDeviceInfo& raw) = 0;

    void ImplUpdate();
    void ImplProcessActions(vector<ZAction, MemoryId::mId_Vector>& actions, u32 frame);
    // Adds a control of the kind; answers its index.
    u32 addControl(SInputInfo::Kind kind);
    // Enters a name for a control index (several names may share one).
    void addControlName(const char* name, u32 controlIndex);

    vector<SInputInfo, MemoryId::mId_Vector> m_controls;
    bool m_initialized = false;
    u32 m_index;

private:
    struct NameEntry
    {
        u32 id = StringID::InvalidId;
        i32 control = -1;
    };
    // Open addressing over the name ids (a table of fixed size, no allocation).
    NameEntry m_names[MaxControlNames];
};
} // namespace ZOR

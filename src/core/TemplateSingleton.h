#pragma once

// One instance per interface: every adapter interface and engine service T
// derives from TemplateSingleton<T>, and the rest of the engine reaches the
// implementation through TemplateSingleton<T>::_instance.
//
// The interface's constructor (or, for a few services, the code that creates
// them) stores the object in _instance. This destructor runs last when the
// object is destroyed and forgets the instance only when it is still this
// object, so destroying a second, unregistered object leaves the first one
// reachable.

namespace ZOR
{
template <typename T>
class TemplateSingleton
{
public:
    static inline T* _instance = nullptr;

    static T* getptr() { return _instance; }
    static bool exists() { return _instance != nullptr; }

protected:
    TemplateSingleton() = default;
    ~TemplateSingleton()
    {
        if (_instance != nullptr && instanceBase() == this)
            _instance = nullptr;
    }

    TemplateSingleton(const TemplateSingleton&) = delete;
    TemplateSingleton& operator=(const TemplateSingleton&) = delete;

private:
    // The registered object is being destroyed when this runs: its derived
    // part is already gone, so its dynamic type no longer is T. The conversion
    // to this base is a fixed offset (TemplateSingleton is never a virtual
    // base) and is exempt from the dynamic-type check for that reason.
#if defined(__clang__) || defined(__GNUC__)
    __attribute__((no_sanitize("vptr")))
#endif
    static const TemplateSingleton*
    instanceBase()
    {
        return _instance;
    }
};
} // namespace ZOR

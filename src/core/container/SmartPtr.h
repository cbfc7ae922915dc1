#pragma once

#include "core/types.h"

#include <atomic>

// Reference-counting pointer to objects deriving from RefCountedObject. A
// SmartPtr may be copied, assigned and destroyed while other threads copy or
// reassign the same SmartPtr object: the pointer is exchanged under a small
// lock chosen by the SmartPtr's address, and a copy raises the count while
// holding that lock, so the object it reads cannot be released under it.
// (A lock-free copy that reads the pointer, then the object's count, then
// swaps in the raised count would touch the count of an object that its last
// holder may free between those steps; the lock closes that gap.)
// The object is destroyed by the thread that drops its count to 0.

namespace ZOR
{
class RefCountedObject
{
public:
    RefCountedObject() = default;
    // A copy is a new object: it starts without holders.
    RefCountedObject(const RefCountedObject&) : m_refCount(0) {}
    RefCountedObject& operator=(const RefCountedObject&) { return *this; }
    virtual ~RefCountedObject();

    // Destroys and frees the object.
    virtual void deleteSmartPointable();

    u32 getRefCount() const { return m_refCount.load(std::memory_order_acquire); }
    void addRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one holder; the holder that drops the count to 0 deletes the
    // object.
    void releaseRef()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            deleteSmartPointable();
    }

private:
    std::atomic<u32> m_refCount{0};
};

namespace Private
{
// Striped spin locks guarding the pointer word of SmartPtr objects.
void smartPtrLock(const void* slot);
void smartPtrUnlock(const void* slot);
} // namespace Private

template <typename T>
class SmartPtr
{
public:
    SmartPtr() = default;

    SmartPtr(T* object)
    {
        if (object)
            object->addRef();
        m_ptr.store(object, std::memory_order_release);
    }

    SmartPtr(const SmartPtr& other) : m_ptr(atomicCopyAndIncrement(&other.m_ptr)) {}

    ~SmartPtr() { release(exchange(nullptr)); }

    SmartPtr& operator=(const SmartPtr& other)
    {
        if (other.m_ptr.load(std::memory_order_acquire) == m_ptr.load(std::memory_order_acquire))
            return *this;
        T* p = atomicCopyAndIncrement(&other.m_ptr);
        release(exchange(p));
        return *this;
    }

    SmartPtr& operator=(T* object)
    {
        if (object == m_ptr.load(std::memory_order_acquire))
            return *this;
        if (object)
            object->addRef();
        release(exchange(object));
        return *this;
    }

    void reset() { release(exchange(nullptr)); }

    T* get() const { return m_ptr.load(std::memory_order_acquire); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const SmartPtr& other) const { return get() == other.get(); }
    bool operator!=(const SmartPtr& other) const { return get() != other.get(); }
    bool operator==(const T* object) const { return get() == object; }
    bool operator!=(const T* object) const { return get() != object; }

    // Reads the pointer at source and adds a holder to its object, both under
    // the source's lock; returns the pointer.
    static T* atomicCopyAndIncrement(const std::atomic<T*>* source)
    {
        Private::smartPtrLock(source);
        T* p = source->load(std::memory_order_acquire);
        if (p)
            p->addRef();
        Private::smartPtrUnlock(source);
        return p;
    }

private:
    T* exchange(T* p)
    {
        Private::smartPtrLock(&m_ptr);
        T* old = m_ptr.exchange(p, std::memory_order_acq_rel);
        Private::smartPtrUnlock(&m_ptr);
        return old;
    }

    static void release(T* p)
    {
        if (p)
            p->releaseRef();
    }

    std::atomic<T*> m_ptr{nullptr};
};
} // namespace ZOR

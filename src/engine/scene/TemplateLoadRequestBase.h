#pragma once

#include <atomic>

// A template to load on the scene-loading thread. The world manager marks it
// loading when it queues it and clears the mark when the thread hands it
// back; a release waits until it is no longer loading, then deletes the
// request (its destructor releases the template from the template database).

namespace ZOR
{
class TemplateLoadRequestBase
{
public:
    virtual ~TemplateLoadRequestBase() = default;
    // Runs on the loading thread.
    virtual void load() = 0;

    bool isLoading() const { return m_loading.load(std::memory_order_acquire); }
    void setLoading(bool loading) { m_loading.store(loading, std::memory_order_release); }

private:
    std::atomic<bool> m_loading{false};
};
} // namespace ZOR

/*
 * Objects carry their own count, which starts at 0; each RefPtr that takes hold raises it and
 * lowers it when it goes, and the last one deletes the object. The count is a plain integer, so
 * one object must not be retained and released on two threads at once.
 */
#pragma once
// Intrusive reference counting shared by every node and record.
#include <cstdint>
#include <utility>

namespace engine {

class Ref {
public:
    Ref() = default;
    // A copy is a new object that nobody holds yet, so the count is not copied; assignment
    // likewise leaves the target's own count alone.
    Ref(const Ref&) : m_refCount(0) {}
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref() = default;

    void retain() { ++m_refCount; }
    // Deletes with delete, so a counted object must come from new.
    void release()
    {
        if (--m_refCount == 0)
            delete this;
    }
    int32_t referenceCount() const { return m_refCount; }

private:
    int32_t m_refCount = 0;
};

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) { if (m_ptr) m_ptr->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { if (m_ptr) m_ptr->release(); }

    // The parameter already holds its own reference, and the old pointer is released when it goes
    // out of scope, so assigning a pointer to itself is harmless.
    RefPtr& operator=(RefPtr o) noexcept
    {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(m_ptr, o.m_ptr); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_ptr == nullptr; }

private:
    T* m_ptr = nullptr;
};

// Builds a T and hands it over in a RefPtr; used by the create factories.
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args)
{
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace engine

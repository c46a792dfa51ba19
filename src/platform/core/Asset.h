#pragma once
// A shared, read-only piece of content referred to by name from scene data: an object template,
// a material, a sound clip, an animation clip, a mesh. T names its kind with
// `static constexpr const char* kAssetKind`; the loader finds assets of that kind by name.
#include <memory>
#include <string>

template <class T>
struct Asset {
    std::string name;
    std::shared_ptr<T> ptr;

    T* Get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

// dynamic_cast<T*> for the panel objects, remembered per class of object: the page decoder
// asks the same few questions of every object, and a dynamic_cast between the libraries
// compares class names as strings. The answer (and where T lies in the object) depends
// only on the object's own class, so it is worked out once per class and thread.
// Not for a library that is unloaded again (the record readers): the remembered answers
// are unique symbols, which keep such a library in memory.
template <class T, class B>
T* ObjAs(B* o)
{
    if (!o)
        return nullptr;
    struct TEntry {
        const std::type_info* Type;
        bool Is;                // o is a T
        std::ptrdiff_t Offset;  // from o to its T part
    };
    // Plain arrays: nothing to destroy at thread exit. A class is looked for first in the
    // slot its type's address picks, then along every class asked about so far.
    thread_local std::array<TEntry, 64> picked{};
    thread_local std::array<TEntry, 32> known{};
    thread_local std::size_t count = 0;
    const std::type_info* type = &typeid(*o);
    auto* base = reinterpret_cast<char*>(const_cast<std::remove_cv_t<B>*>(o));
    TEntry& slot = picked[(reinterpret_cast<std::uintptr_t>(type) >> 4) % picked.size()];
    if (slot.Type == type)
        return slot.Is ? reinterpret_cast<T*>(base + slot.Offset) : nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (known[i].Type == type) {
            slot = known[i];
            return known[i].Is ? reinterpret_cast<T*>(base + known[i].Offset) : nullptr;
        }
    T* t = dynamic_cast<T*>(o);
    const TEntry entry{type, t != nullptr, t ? reinterpret_cast<const char*>(t) - base : 0};
    slot = entry;
    if (count < known.size())
        known[count++] = entry;
    return t;
}

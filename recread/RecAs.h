#pragma once
#include <array>
#include <atomic>
#include <typeinfo>

// dynamic_cast<T*> for the record readers, remembering the classes of object found to be a
// T: the page decoder asks the same question of every object, and a dynamic_cast down to
// a class the object's own class derives from walks its bases, comparing class names.
// Every remembered class is one the cast proved to be a T, so a static_cast is then exact;
// a class not remembered is cast as before. Internal to each file of the reader library,
// so the library keeps no unique symbol and can be unloaded again.
namespace {
template <class T>
std::array<std::atomic<const std::type_info*>, 4> RecKnown{};

template <class T, class B>
T* RecAs(B& o)
{
    const std::type_info* type = &typeid(o);
    for (auto& slot : RecKnown<T>) {
        const std::type_info* known = slot.load(std::memory_order_relaxed);
        if (known == type)
            return static_cast<T*>(&o);
        if (!known) {
            T* t = dynamic_cast<T*>(&o);
            if (t)  // another thread may have taken the slot: the class is then cast again
                slot.compare_exchange_strong(known, type, std::memory_order_relaxed);
            return t;
        }
    }
    return dynamic_cast<T*>(&o);
}
}

#pragma once
#include "pages/TBlockPool.h"
#include "pages/TKeptRec.h"

// An object of class T that keeps its stored record (see TKeptRec); the factory makes the
// objects of every type with a record this way, from blocks kept for reuse (TBlockPool).
template <class T>
class TRecKeeper final : public T, public TKeptRec {
public:
    using T::T;

    static void* operator new(std::size_t) { return TBlockPool<sizeof(TRecKeeper)>::Take(); }
    static void operator delete(void* p, std::size_t) noexcept { TBlockPool<sizeof(TRecKeeper)>::Give(p); }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
};

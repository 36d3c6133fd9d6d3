#pragma once
#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define KIV_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIV_ADDRESS_CHECKED 1
#endif
#endif
#ifndef KIV_ADDRESS_CHECKED
#define KIV_ADDRESS_CHECKED 0
#endif

// Freed blocks of one size, kept for the next object of that size: a page window's decode
// and every page of a Compile All make and free the same kinds of objects again and again,
// and the general allocator costs more for blocks of their size than the objects' own
// set-up. At most Keep blocks wait (a page's worth of objects); past that a block goes back
// to the allocator. Builds with the address checker take every block from the allocator,
// so that it still sees each use of a freed object.
template <std::size_t Size>
class TBlockPool final {
public:
    static constexpr int Keep = 256;

    static void* Take()
    {
        if constexpr (Pooled) {
            TBlockPool& p = Get();
            const THold hold(p.FBusy);
            if (TNode* n = p.FFree) {
                p.FFree = n->Next;
                --p.FCount;
                return n;
            }
        }
        return ::operator new(Size);
    }

    static void Give(void* block) noexcept
    {
        if constexpr (Pooled) {
            TBlockPool& p = Get();
            const THold hold(p.FBusy);
            if (p.FCount < Keep) {
                p.FFree = ::new (block) TNode{p.FFree};
                ++p.FCount;
                return;
            }
        }
        ::operator delete(block);
    }

private:
    static constexpr bool Pooled = !KIV_ADDRESS_CHECKED;

    struct TNode {
        TNode* Next;
    };
    static_assert(Size >= sizeof(TNode));

    // Held for a few instructions only (no allocation inside): a waiter yields and tries again.
    class THold final {
    public:
        explicit THold(std::atomic_flag& busy) : FBusy(busy)
        {
            while (FBusy.test_and_set(std::memory_order_acquire))
                std::this_thread::yield();
        }
        ~THold() { FBusy.clear(std::memory_order_release); }
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

    private:
        std::atomic_flag& FBusy;
    };

    TBlockPool() = default;
    // Never destroyed: an object may be freed while statics are torn down.
    static TBlockPool& Get()
    {
        static TBlockPool* pool = new TBlockPool;
        return *pool;
    }

    std::atomic_flag FBusy;
    TNode* FFree = nullptr;
    int FCount = 0;
};

// An object of class T whose memory comes from the pool. Like TRecKeeper, it declares its
// own allocation functions: a base class for them would make every dynamic_cast of the
// objects dearer.
template <class T>
class TPooled final : public T {
public:
    using T::T;

    static void* operator new(std::size_t) { return TBlockPool<sizeof(TPooled)>::Take(); }
    static void operator delete(void* p, std::size_t) noexcept { TBlockPool<sizeof(TPooled)>::Give(p); }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
};

#pragma once
#include "pages/TKeptRec.h"

// An object of class T that keeps its stored record (see TKeptRec); the factory makes the
// objects of every type with a record this way.
template <class T>
class TRecKeeper final : public T, public TKeptRec {
public:
    using T::T;
};

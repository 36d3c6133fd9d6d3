#include "support/pages/ObjRecFixture.h"

#include "KivObj/KivObj.h"
#include "pages/TBlockPool.h"
#include "pages/TObjFactory.h"
#include "pages/TPageEnv.h"
#include "pages/TRecKeeper.h"

#include <cstring>

namespace {
// Puts a block of class C's size with every byte set on top of its pool, where the next
// object of that size is made, and returns it.
template <class C>
void* Soiled()
{
    void* block = TBlockPool<sizeof(C)>::Take();
    std::memset(block, 0xA5, sizeof(C));
    TBlockPool<sizeof(C)>::Give(block);
    return block;
}

// The class the factory makes for each type code.
struct TKind {
    TKivObjType Type;
    void* (*Soil)();
};
const TKind Kinds[] = {
    {1, &Soiled<TRecKeeper<TStTxt>>},        {2, &Soiled<TRecKeeper<TKivVal>>},
    {3, &Soiled<TRecKeeper<TKivDevBmp>>},    {4, &Soiled<TRecKeeper<TVrgBmp>>},
    {5, &Soiled<TRecKeeper<TStBmp>>},        {6, &Soiled<TRecKeeper<TActBmp>>},
    {7, &Soiled<TRecKeeper<TScale>>},        {8, &Soiled<TRecKeeper<TProgBar>>},
    {9, &Soiled<TRecKeeper<TCirMeter>>},     {10, &Soiled<TPooled<TRectMeter>>},
    {11, &Soiled<TPooled<TKivPage>>},        {12, &Soiled<TRecKeeper<TMsgTxt>>},
    {13, &Soiled<TRecKeeper<TKivBtn>>},      {14, &Soiled<TRecKeeper<TKivCurve>>},
    {15, &Soiled<TRecKeeper<TKivXyCurve>>},  {16, &Soiled<TRecKeeper<TRtc>>},
    {17, &Soiled<TPooled<TGeom>>},           {18, &Soiled<TRecKeeper<TLight>>},
    {19, &Soiled<TRecKeeper<TMetrol>>},      {20, &Soiled<TRecKeeper<TKivGetVal>>},
    {22, &Soiled<TRecKeeper<TKivOPVal>>},    {23, &Soiled<TRecKeeper<TKivGetOPVal>>},
    {24, &Soiled<TPooled<TKivParamSet>>},    {25, &Soiled<TRecKeeper<TKivBtn>>},
};
}

// Objects are made in blocks earlier objects left: one made over a block full of stale
// bytes stores, draws and names itself as one made anywhere else.
TEST_F(ObjRecTest, AnObjectMadeInAFreedBlockIsAFreshObject)
{
    const TPageEnv env = TPageEnv::FromProject();
    for (const bool host : {true, false}) {
        for (const TKind& k : Kinds) {
            if (host && (k.Type == 24 || k.Type == 25))
                continue;  // the host makes none
            const std::string what = "type " + std::to_string(k.Type) + (host ? " on the host" : " on a page");
            TObjFactory::TOpts opts;
            opts.Zoom = 4.0f;
            opts.Host = host;
            const std::unique_ptr<TKivObj> fresh = TObjFactory::CreateObj(k.Type, env, opts);
            ASSERT_TRUE(fresh) << what;
            void* block = k.Soil();
            const std::unique_ptr<TKivObj> made = TObjFactory::CreateObj(k.Type, env, opts);
            ASSERT_TRUE(made) << what;
            // Under the address checker the pool keeps nothing and the allocator chooses the
            // block; the checker fills every block it hands out with junk bytes, so the object
            // is made over stale bytes all the same.
            if (!KIV_ADDRESS_CHECKED) {
                ASSERT_EQ(dynamic_cast<void*>(made.get()), block) << what;
            }
            Main().SetObjTypeName(fresh.get());
            Main().SetObjTypeName(made.get());
            fresh->BmpRePaint();
            made->BmpRePaint();
            EXPECT_EQ(Rec(*made), Rec(*fresh)) << what;
            EXPECT_EQ(made->ObjBmp.Image(), fresh->ObjBmp.Image()) << what;
            EXPECT_EQ(made->InfoTxt, fresh->InfoTxt) << what;
            EXPECT_EQ(QRect(made->Left, made->Top, made->Width, made->Height),
                      QRect(fresh->Left, fresh->Top, fresh->Width, fresh->Height))
                << what;
        }
    }
}

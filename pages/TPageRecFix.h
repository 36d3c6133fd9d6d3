#pragma once

struct TFunKeyRec;
struct TPageEnv;
struct TPgJumpRec;
struct TSysRespRec;

// Fix-ups of decoded page-level records. Records of projects older than format 105 take
// the project's default port. During a page paste every reference is tested against the
// current controller's devices; one that names no device gets the model's default bit or
// word device. Outside a paste nothing but the ports changes.
class TPageRecFix final {
public:
    TPageRecFix() = delete;

    static void FixPgJmpRec(TPgJumpRec& r, const TPageEnv& env, bool pasting);
    static void FixFunKeyRec(TFunKeyRec& k, const TPageEnv& env, bool pasting);
    static void FixAlarmRec(TSysRespRec& r, const TPageEnv& env, bool pasting);
};

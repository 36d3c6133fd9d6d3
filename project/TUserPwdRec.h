#pragma once
#include <QtGlobal>
#include <array>

// One user password of the panel: six digit characters (no terminator) and the user level
// 0-4 it grants.
struct TUserPwdRec {
    std::array<char, 6> Password{};
    qint32 Level = 0;

    bool operator==(const TUserPwdRec&) const = default;
};

#pragma once
#include <QString>

// Both ends of a pseudo-terminal pair in raw mode. A simulated device reads and writes
// Master(); the code under test opens SlavePath() as its serial port. The slave stays open
// here as well, so the master never sees a hang-up between two openings of the port.
class TPtyPair final {
public:
    explicit TPtyPair(bool nonBlockingMaster);
    ~TPtyPair();
    TPtyPair(const TPtyPair&) = delete;
    TPtyPair& operator=(const TPtyPair&) = delete;

    bool Ok() const { return FMaster >= 0; }
    int Master() const { return FMaster; }
    QString SlavePath() const { return FSlavePath; }
    // The speed the port's user set on the slave side, 0 when it is not a usual rate.
    int LineSpeed() const;

private:
    int FMaster = -1;
    int FSlave = -1;
    QString FSlavePath;
};

/*
 * Opens a pseudo-terminal master, finds and opens its slave, and puts the slave in raw mode.
 * FMaster is set last, so each early return leaves Ok() false and the destructor with nothing to
 * close.
 */
#include "support/TPtyPair.h"

#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

TPtyPair::TPtyPair(bool nonBlockingMaster)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0
        || ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0)
            ::close(master);
        return;
    }
    FSlave = ::open(name, O_RDWR | O_NOCTTY);
    if (FSlave < 0) {
        ::close(master);
        return;
    }
    termios tio {};
    tcgetattr(FSlave, &tio);
    // Raw mode hands bytes such as CR LF over unchanged and echoes nothing.
    cfmakeraw(&tio);
    tcsetattr(FSlave, TCSANOW, &tio);
    if (nonBlockingMaster)
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    FMaster = master;
    FSlavePath = QString::fromLocal8Bit(name);
}

TPtyPair::~TPtyPair()
{
    if (FMaster >= 0)
        ::close(FMaster);
    if (FSlave >= 0)
        ::close(FSlave);
}

int TPtyPair::LineSpeed() const
{
    // Line settings belong to the terminal, not to one descriptor, so FSlave shows what another
    // opening of the path has set.
    termios tio {};
    if (FSlave < 0 || tcgetattr(FSlave, &tio) != 0)
        return 0;
    switch (cfgetospeed(&tio)) {
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

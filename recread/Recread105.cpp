#include "recread/Recread105.h"

#include "KivObj/KivObj.h"

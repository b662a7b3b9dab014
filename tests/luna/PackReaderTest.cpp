#include "LunaTestSupport.h"

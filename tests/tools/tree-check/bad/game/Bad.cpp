// A game unit that breaks three rules at once.
#include <unistd.h>

#include "app/App.h"

extern int sharedCounter;

extern "C" int AllowedExport() { return 0; }

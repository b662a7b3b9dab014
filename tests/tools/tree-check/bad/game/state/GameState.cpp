// A state file with one word that the reset forgets.
#include <cstdint>
#include <cstring>

int32_t kept;
int32_t forgotten, alsoKept[4];

void ResetGameState()
{
    kept = 0;
    std::memset(alsoKept, 0, sizeof alsoKept);
}

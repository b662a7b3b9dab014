// A boss unit that reaches up to the kind table that dispatches it and to the
// frame loop; its own folder and the shots below it are allowed.
#include "game/bosses/Climb.h"
#include "game/enemies/EnemyKinds.h"
#include "game/shots/EnemyShots.h"
#include "game/Main.h"

// The wave-file fuzz target reads rows and never runs an enemy: the kind table
// it links names every kind's step and layout, and these empty ones stand in for
// them so that the parser links without the rest of the game. A kind added to
// the table needs its step (and layout) here too; the link says which is missing.
#include "game/bosses/ArmBoss.h"
#include "game/bosses/CircleBoss.h"
#include "game/bosses/FormationBoss.h"
#include "game/bosses/GiantBoss.h"
#include "game/bosses/RingBoss.h"
#include "game/bosses/SnakeBoss.h"
#include "game/bosses/SpiralBoss.h"
#include "game/bosses/SprayBoss.h"
#include "game/enemies/Flockers.h"
#include "game/enemies/Shooters.h"
#include "game/enemies/Wanderers.h"
#include "game/enemies/Worms.h"

void UpdateWanderer(int) {}
void UpdateSpinner(int) {}
void UpdateHopper(int) {}
void UpdateFlocker(int) {}
void UpdateShyFlocker(int) {}
void UpdateWobbleFlocker(int) {}
void UpdateSniper(int) {}
void UpdateCrossShooter(int) {}
void UpdateFanShooter(int) {}
void UpdateShootingWorm(int) {}
void UpdateChasingWorm(int) {}
void UpdateCirclingWorm(int) {}

void LayOutSnakeLinks(int) {}
void UpdateSnakeBoss(int) {}
void UpdateSnakeLink(int) {}
void LayOutArmLinks(int) {}
void UpdateArmBoss(int) {}
void UpdateArmLink(int) {}
void LayOutRingLinks(int) {}
void UpdateRingBoss(int) {}
void UpdateRingLink(int) {}
void LayOutCircleGuards(int) {}
void UpdateCircleBoss(int) {}
void UpdateCircleGuard(int) {}
void LayOutSprayLinks(int) {}
void UpdateSprayBoss(int) {}
void UpdateSprayLink(int) {}
void LayOutFormationLinks(int) {}
void UpdateFormationBoss(int) {}
void UpdateFormationLink(int) {}
void LayOutSpiralGuards(int) {}
void UpdateSpiralBoss(int) {}
void UpdateSpiralGuard(int) {}
void LayOutMergeBlobs(int) {}
void UpdateGiantBoss(int) {}
void UpdateMergeBlob(int) {}

// The player's death: the head's contacts with enemies and shots, what a hit
// does (flakes from the head, every orb burst into shards), the 100-frame death
// with the respawn in place, and the game over with its return to the title.
#pragma once

// The contact tests against the head, once protection is over: every enemy
// slot, then every shot slot; each contact repeats the whole hit.
void CheckPlayerHits();

// Every unpaused play frame: the death's count to the respawn or the game over,
// and the game-over plate's count to the title.
void UpdatePlayerDeath();

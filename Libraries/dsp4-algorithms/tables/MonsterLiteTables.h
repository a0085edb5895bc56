#pragma once

// The MonsterLite bass amp's tables.
namespace tables {

// The preamp's gain control between its second and third triodes, as OneDli reads it: row i at gain
// i/4, low, mid and high band gains, lower and upper crossover (Hz).
extern const float kMonsterLitePreampGainEq[5][5];

} // namespace tables

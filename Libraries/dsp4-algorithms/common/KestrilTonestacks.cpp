/*
 * Defines, once for the program, the band settings that each tone stack's constructor passes to
 * its base class; these const objects have external linkage only because the included header
 * declares them extern first.
 */
#include "common/KestrilTonestacks.h"

// Low, middle, high: gain dB, centre Hz, Q.
const KestrilVoicing kGK800RBKVVoicing{{0.0f, 82.0f, 1.0f}, {0.0f, 700.0f, 1.0f}, {0.0f, 4000.0f, 0.5f}};
const KestrilVoicing kMonsterLiteVoicing{{0.0f, 50.0f, 0.6f}, {0.0f, 700.0f, 0.7f}, {0.0f, 8000.0f, 1.0f}};
const KestrilVoicing kOchrelKVVoicing{{0.0f, 82.0f, 1.0f}, {0.0f, 700.0f, 1.0f}, {0.0f, 4500.0f, 0.5f}};
const KestrilVoicing kDrovinV2KVVoicing{{0.0f, 82.0f, 0.6f}, {0.0f, 700.0f, 0.7f}, {0.0f, 4000.0f, 0.5f}};
const KestrilVoicing kStudioTubePreampVoicing{{0.0f, 82.0f, 0.6f}, {0.0f, 700.0f, 0.7f}, {0.0f, 4000.0f, 0.5f}};
const KestrilVoicing kSVTBlueLineVoicing{{0.0f, 70.0f, 0.5f}, {0.0f, 800.0f, 0.7f}, {0.0f, 4000.0f, 0.25f}};

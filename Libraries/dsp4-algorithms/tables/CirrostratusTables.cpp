/*
 * Supplies constant reverb data; the include has to come first, because a const at namespace scope
 * is private to its file unless an extern declaration precedes it.
 */
#include "tables/CirrostratusTables.h"

namespace tables {

const std::array<std::array<float, 2>, kCirrostratusVoices> kCirrostratusVoiceBands{
    {{26.6f, 5.775f},    {36.1f, 7.42f},      {46.1f, 8.98f},      {56.66f, 10.454f},   {67.81f, 11.853f},
     {79.58f, 13.178f},  {92.0f, 14.433f},    {105.101f, 15.623f}, {120.0f, 16.749f},   {133.56f, 17.817f},
     {148.97f, 18.828f}, {165.25f, 19.786f},  {182.43f, 20.694f},  {200.56f, 21.554f},  {225.703f, 22.368f},
     {239.91f, 23.14f},  {261.23f, 23.871f},  {283.74f, 24.564f},  {307.5f, 25.22f},    {332.58f, 25.842f},
     {359.05f, 26.431f}, {387.05f, 26.989f},  {416.5f, 27.518f},   {447.6f, 28.019f},   {480.5f, 28.493f},
     {515.2f, 28.943f},  {536.91f, 18.251f},  {598.42f, 18.656f},  {665.49f, 19.028f},  {738.62f, 19.37f},
     {818.36f, 19.683f}, {905.293f, 19.97f},  {1000.08f, 20.233f}, {1103.44f, 20.475f}, {1216.13f, 20.696f},
     {1339.0f, 20.899f}, {1472.97f, 21.086f}, {1619.04f, 21.257f}}};

const std::array<float, 3> kCirrostratusModDepthSamples{2.0f, 50.0f, 50.0f};
const std::array<float, 3> kCirrostratusModRateHz{0.1f, 1.0f, 3.33f};
// Pairs by index with the gains below: 8000 Hz belongs to -4 dB, so reorder or extend both
// together.
const std::array<float, 3> kCirrostratusDampingHz{22000.0f, 8000.0f, 3000.0f};
const std::array<float, 3> kCirrostratusDampingGainDb{0.0f, -4.0f, -7.0f};

} // namespace tables

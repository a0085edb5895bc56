#pragma once

// The tone rows of BigFuzzKV, row k at tone k/4, in OneDli's layout: low-band gain, mid-band gain,
// high-band gain, lower corner (Hz), upper corner (Hz). BigFuzzKVTone hands the table to its OneDli.
namespace tables {

extern const float kBigFuzzKVToneRows[5][5];

} // namespace tables

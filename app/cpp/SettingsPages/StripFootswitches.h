#pragma once

// The footswitches under the six strips that the mixer and global-EQ pages show at a time on the
// device's screen: the first three of each footswitch row (front-panel identifiers 2, 3, 4 and
// 7, 8, 9). The pages hand out the identifier's number; an index beyond the six strips is logged
// as a warning and answers the first footswitch.
int stripFootswitchIdentifier(unsigned int stripIndex);

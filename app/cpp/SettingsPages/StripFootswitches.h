#pragma once

#include "FrontPanel/FrontPanelItems.h"

// The footswitches under the six strips that the mixer and global-EQ pages show at a time on the
// device's screen: the first three of each footswitch row (Footswitch1 to Footswitch3 and
// Footswitch6 to Footswitch8, identifiers 2, 3, 4 and 7, 8, 9). An index beyond the six strips
// is logged as a warning and answers Footswitch1.
AbstractFrontPanelItem::Identifier stripFootswitchIdentifier(unsigned int stripIndex);

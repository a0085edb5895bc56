// The signal-chain service fake's out-of-line destructor: its key function, so that its virtual
// table and the inline overrides it lists are emitted in this unit once, not again in every test
// that builds it. (Not with the other fakes' in FakeServices.cpp: this header and
// FakePresetsManager.h each define a presets provider of the same name.)

#include "SignalChainFakes.h"

FakeSignalChainManager::~FakeSignalChainManager() = default;

// The out-of-line destructors of the test fakes that override many virtual functions inline.
// Each is its class's key function: the virtual table and the inline overrides it lists are
// emitted in this unit once, not again in every test that builds the fake.

#include "FakeAssignmentServices.h"
#include "FakeLooperReports.h"
#include "FakePresetsManager.h"
#include "FakeScenesService.h"
#include "SongsFakes.h"

FakeFootswitchAssignments::~FakeFootswitchAssignments() = default;
FakeExpPedalAssignments::~FakeExpPedalAssignments() = default;
FakeScenesService::~FakeScenesService() = default;
FakeSongsService::~FakeSongsService() = default;
FakeLooperReports::~FakeLooperReports() = default;
FakePresetsManager::~FakePresetsManager() = default;
FakeSetlistsService::~FakeSetlistsService() = default;

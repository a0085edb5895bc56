/*
 * Anchors the fake's virtual table in this one translation unit.
 */
#include "FakeSettingsServices.h"

FakeSettingsServices::~FakeSettingsServices() = default;

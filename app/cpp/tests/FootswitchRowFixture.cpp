/*
 * Keeps the fixture's constructor and destructor out of line, both defaulted.
 */
#include "FootswitchRowFixture.h"

FootswitchRowFixture::FootswitchRowFixture() = default;

FootswitchRowFixture::~FootswitchRowFixture() = default;

#pragma once

// The bytes this process holds: every operator new not yet deleted (this file's companion replaces
// the global operators of the benchmark it is linked into) and the zero-page sample rings of the
// DSP library, which come from neither operator new nor malloc.
namespace live_bytes {
long long held();
} // namespace live_bytes

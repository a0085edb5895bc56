#pragma once

// What this machine's processor offers beyond the baseline the libraries build for, found once at
// load time. A form built for AVX2 beside a baseline one does each lane's arithmetic in the same
// order (no fused multiply-add), so either gives the same bits; only the speed differs.
namespace cpu_features {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
inline const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
inline constexpr bool kHasAvx2 = false;
#endif

} // namespace cpu_features

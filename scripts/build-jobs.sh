# Sourced by the build scripts (POSIX sh): sets `jobs`, the number of parallel build jobs: the cores.
# What needs much memory (a sanitizer build's SDK and application compiles, every link) is held to
# the memory by the Ninja job pools the top CMakeLists.txt sets, not by this number.
jobs=$(nproc)

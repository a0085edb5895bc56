# Sourced by the build scripts (POSIX sh): sets `jobs`, the number of parallel build jobs. Sanitizer
# builds of the heavier sources take about 1.5 GiB each, so the jobs stay within the memory, not
# only within the cores: two fifths of the memory in GiB, at most the cores, at least 2.
mem_gib=$(awk '/MemTotal/ {print int($2 / 1048576)}' /proc/meminfo)
jobs=$(( mem_gib * 2 / 5 ))
cores=$(nproc)
[ "$jobs" -le "$cores" ] || jobs=$cores
[ "$jobs" -ge 2 ] || jobs=2

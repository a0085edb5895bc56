/*
 * Points stdout at a temporary file for one call and checks whether bytes reached that file.
 */
#include "StandardOutputFlush.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace vlx::testing {

bool flushesStandardOutput(const std::function<void()>& call) {
    std::fflush(stdout);
    std::FILE* file = std::tmpfile();
    const int saved = dup(fileno(stdout));
    dup2(fileno(file), fileno(stdout));
    std::fputs("|", stdout);
    call();
    struct stat written {};
    // Measured before the fflush below, which would itself write the character out.
    fstat(fileno(file), &written);
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::fclose(file);
    return written.st_size > 0;
}

} // namespace vlx::testing

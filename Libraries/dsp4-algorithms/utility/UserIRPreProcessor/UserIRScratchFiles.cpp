/*
 * Gives one import its private directory and moves bytes in and out of it with plain POSIX calls.
 * The factory makes the directory, hands it to an object at once and then writes the input, so an
 * early return cleans up through the destructor. The output is read back later, while the object
 * still lives.
 */
#include "utility/UserIRPreProcessor/UserIRScratchFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace {

// No audio extension: the pre-processor tells the input's kind from its content.
constexpr const char* kInputName = "input.tmp";
constexpr const char* kOutputName = "output.tmp";

// Closes its descriptor at scope exit; a negative value means a failed open or an earlier close.
// Copying is deleted because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now and reports whether the data reached the file system without error.
    bool close() {
        const int fd = fd_;
        // Cleared first, so the destructor cannot close the number again, even when this close
        // fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

} // namespace

UserIRScratchFiles::UserIRScratchFiles(std::filesystem::path directory)
    : directory_(std::move(directory)), inputPath_((directory_ / kInputName).string()),
      outputPath_((directory_ / kOutputName).string()) {}

UserIRScratchFiles::~UserIRScratchFiles() {
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::unique_ptr<UserIRScratchFiles> UserIRScratchFiles::create(const std::filesystem::path& parentDirectory,
                                                               std::string_view inputBytes) {
    std::string pattern = (parentDirectory / "varnock-userir-XXXXXX").string();
    // mkdtemp creates the directory with mode 0700 and a name it has made sure was free.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return nullptr;
    }
    // From here each return removes the directory; input is declared later, so it is closed first.
    std::unique_ptr<UserIRScratchFiles> files(new UserIRScratchFiles(pattern));

    FileDescriptor input(::open(files->inputPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (input.get() < 0) {
        return nullptr;
    }
    const char* data = inputBytes.data();
    std::size_t left = inputBytes.size();
    while (left > 0) {
        const ssize_t written = ::write(input.get(), data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return nullptr;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // A delayed write error can surface here, and the destructor would drop it.
    if (!input.close()) {
        return nullptr;
    }
    return files;
}

std::optional<std::string> UserIRScratchFiles::readOutput() const {
    FileDescriptor output(::open(outputPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (output.get() < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(output.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        // Zero is end of file, so an empty file gives an empty string, not nullopt.
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

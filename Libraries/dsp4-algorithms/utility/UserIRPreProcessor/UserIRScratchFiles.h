#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The two temporary files of one user-IR import: the bytes received from the application as the
// pre-processor's input, and the path where the pre-processor writes its output.
//
// Both live in a directory of their own, created with an unpredictable name (mkdtemp) that only
// this user can enter; the input file is created exclusively in it, and the output path names
// a different file that does not exist yet (the pre-processor creates it exclusively). The
// destructor removes the files and the directory, whatever happened in between, so every path
// out of an import, failures included, leaves nothing behind.
//
// Used by one thread (the SDK worker) for the duration of one import.
class UserIRScratchFiles {
public:
    // Nullptr when the directory or the input file cannot be created or written; nothing is
    // left behind then either.
    static std::unique_ptr<UserIRScratchFiles> create(const std::filesystem::path& parentDirectory,
                                                      std::string_view inputBytes);

    ~UserIRScratchFiles();

    UserIRScratchFiles(const UserIRScratchFiles&) = delete;
    UserIRScratchFiles& operator=(const UserIRScratchFiles&) = delete;

    const std::string& inputPath() const { return inputPath_; }
    const std::string& outputPath() const { return outputPath_; }

    // The whole output file, or nullopt when there is none (the import failed).
    std::optional<std::string> readOutput() const;

private:
    explicit UserIRScratchFiles(std::filesystem::path directory);

    std::filesystem::path directory_;
    std::string inputPath_;
    std::string outputPath_;
};

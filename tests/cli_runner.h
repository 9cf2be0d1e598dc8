// Runs the built zephrane-cli as a separate process, for end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct CliRun {
    std::string out;
    std::string err;
    // The exit status, or 128 + the signal number when a signal ended the process.
    int exitStatus = -1;
};

enum class ErrorStream { Separate, MergedIntoOutput };

// Runs zephrane-cli with `arguments` and `input` as its standard input, in the C locale (full
// stop as decimal symbol). With MergedIntoOutput, standard error goes to the same file as
// standard output (like 2>&1) and everything lands in `out`.
CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input = {},
              ErrorStream errorStream = ErrorStream::Separate);

// Runs zephrane-cli with standard input and output opened on the given paths (a directory,
// /dev/full, ...); only `err` and `exitStatus` are filled in. Standard error goes to
// `errorPath` when one is given (and `err` stays empty).
CliRun RunCliOnFiles(const std::vector<std::string>& arguments, const std::string& inputPath,
                     const std::string& outputPath, const std::string& errorPath = {});

// One run of zephrane-cli and everything it must print.
struct CliCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int exitStatus;
};

// Runs every case and compares standard output, standard error and exit status whole.
void ExpectRuns(const std::vector<CliCase>& cases);

// A fresh directory for a test's files, removed afterwards.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::string& path, std::string_view content);

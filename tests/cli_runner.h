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

// zephrane-cli started with pipes on its standard input and output (standard error goes to
// /dev/null), for tests that talk with it a line at a time, as a program that waits for
// each answer would.
class CliConversation {
public:
    explicit CliConversation(const std::vector<std::string>& arguments);
    ~CliConversation();
    CliConversation(const CliConversation&) = delete;
    CliConversation& operator=(const CliConversation&) = delete;

    // Writes `text` to its standard input.
    void Send(std::string_view text);
    // The next line it writes, without its line end; empty when none comes within 10 seconds
    // or it ends first.
    std::string NextLine();
    // Closes its standard input and returns its exit status, or -1.
    int Finish();

private:
    int child_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string received_;
};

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

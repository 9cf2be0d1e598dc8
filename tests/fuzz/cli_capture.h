// Runs zephrane-cli's pipeline in this process on bytes given as a file, as the program
// would run with `-f FILE`, and captures what it writes to standard output and error. The
// files live in memory, so that a run waits for no disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CliCapture {
    int exitStatus = 0;
    std::string output;
    std::string errors;
};

class CliFileRun {
public:
    CliFileRun();
    ~CliFileRun();
    CliFileRun(const CliFileRun&) = delete;
    CliFileRun& operator=(const CliFileRun&) = delete;

    // The name of the file as error reports name it.
    const std::string& FileName() const { return path_; }

    // Writes `input` to the file and runs zephrane-cli with `options`, then `-f FILE`.
    CliCapture Run(std::string_view input, const std::vector<std::string>& options);

private:
    int input_;
    int output_;
    int errors_;
    std::string path_;
};

// Runs the program as a child process, with its standard streams under the test's control.
#ifndef SCAMBIO_TESTS_PROCESS_H
#define SCAMBIO_TESTS_PROCESS_H

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

struct child_options {
    enum class in_mode { pipe, nonblocking_pipe, closed, directory };
    enum class out_mode {
        pipe,
        closed,
        broken_pipe,
        full_device,
        full_nonblocking_pipe,  // non-blocking, and filled to capacity before the child starts
        stopped_terminal,       // a non-blocking pseudo-terminal, output stopped until started
        limited_file,           // a regular file, the child's file size limited to file_limit
    };

    std::vector<std::string> args;  // after the program's own name
    std::vector<std::string> env;   // NAME=VALUE, in place of what the child inherits (see child)
    in_mode in = in_mode::pipe;
    out_mode out = out_mode::pipe;
    long file_limit = 0;  // bytes, for out_mode::limited_file
};

struct child_result {
    std::string out;  // what the child wrote, without what filled the pipe before it started
    std::string err;
    int exit_status = -1;             // -1 unless the child exited normally
    std::chrono::microseconds cpu{};  // user and system time, once it has exited
};

// How to start a program built here: its path, after the build's emulator if it has one.
std::vector<std::string> command_for(const std::string& program);

// A running child, started with `command` and the options' args. Its environment is the test's
// own, less the variables that could change its behaviour, plus the options' env.
class child {
public:
    child(const std::vector<std::string>& command, const child_options& options);
    child(const child&) = delete;
    child& operator=(const child&) = delete;
    ~child();

    // Starts the output of a stopped terminal. A full pipe drains as the output is read.
    void start_output();

    // Writes to its standard input; false once it has stopped reading.
    bool write(std::string_view data) const;
    void close_input();

    // Reads its standard output until it ends with `text`; false if it does not within `limit`.
    bool read_until(std::string_view text, std::chrono::milliseconds limit);

    // Closes standard input, reads everything to the end and waits, within `limit`.
    child_result finish(std::chrono::milliseconds limit);

    // Whether it has exited by itself within `limit`, without its standard input being closed.
    bool exits_within(std::chrono::milliseconds limit);

    // Whether it is seen asleep, waiting in a system call, within `limit`: under an emulator too,
    // since the emulator makes the call for it.
    bool sleeps_within(std::chrono::milliseconds limit) const;

    // The most memory it has held so far (VmHWM), in KiB, while it is still running; -1 if unknown.
    long peak_memory_kib() const;

private:
    int input_for(child_options::in_mode mode, int pipe_end);
    int output_for(const child_options& options, int pipe_end);
    int keep(int fd);
    bool pump(std::chrono::steady_clock::time_point deadline, bool until_eof);

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    int terminal_ = -1;              // the stopped terminal's own side, until started
    int file_ = -1;                  // the limited file
    size_t filler_ = 0;              // bytes that filled the pipe before the child wrote
    std::vector<int> spawned_only_;  // the child's ends, ours to close once it has started
    child_result result_;
    bool reaped_ = false;
};

// Runs `command` with `input` on its standard input and waits for it.
child_result run(const std::vector<std::string>& command, std::string_view input,
                 const child_options& options = {});

#endif

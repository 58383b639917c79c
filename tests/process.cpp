#include "process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

const std::chrono::milliseconds default_limit{60000};

// Whether the child inherits this NAME=VALUE entry of ours: not if it could change its behaviour,
// nor if the options give it a value of their own.
bool inherited(const char* entry, const std::vector<std::string>& own)
{
    const char* const dropped[] = {"PRINTF_EXPONENT_DIGITS=", "LC_", "LANG=", "LOCPATH="};
    const auto prefix = [&](std::string_view name) {
        return std::strncmp(entry, name.data(), name.size()) == 0;
    };
    return std::none_of(std::begin(dropped), std::end(dropped), prefix) &&
           std::none_of(own.begin(), own.end(), [&](const std::string& e) {
               return prefix(std::string_view(e).substr(0, e.find('=') + 1));
           });
}

// Pointers to the strings, then a null pointer, as exec takes them.
std::vector<char*> exec_array(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Puts `fd` at `target` in the child, or closes `target` when fd < 0. dup2 clears close-on-exec
// on the copy, even where fd is target already; the originals close at exec.
void place(posix_spawn_file_actions_t& actions, int fd, int target)
{
    if (fd < 0)
        posix_spawn_file_actions_addclose(&actions, target);
    else
        posix_spawn_file_actions_adddup2(&actions, fd, target);
}

// Writes to the non-blocking `fd` until it would block; returns how much it took.
size_t fill(int fd)
{
    const std::string block(4096, 'x');
    size_t filled = 0;
    for (size_t size = block.size(); size > 0; size /= 2)
        for (ssize_t n; (n = ::write(fd, block.data(), size)) > 0;)
            filled += static_cast<size_t>(n);
    check(errno == EAGAIN || errno == EWOULDBLOCK, "filling a pipe");
    return filled;
}

// A pseudo-terminal that passes bytes as they are, its child's side opened non-blocking with
// output stopped, as by Ctrl-S. Returns that side; `master` is the side that reads its output.
int stopped_terminal(int& master)
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0,
          "the test needs a pseudo-terminal, and none could be opened (is /dev/pts mounted?)");
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    check(terminal >= 0 && tcgetattr(terminal, &settings) == 0, "opening a terminal");
    cfmakeraw(&settings);
    check(tcsetattr(terminal, TCSANOW, &settings) == 0 && tcflow(terminal, TCOOFF) == 0,
          "stopping a terminal");
    return terminal;
}

// Starts argv[0] with these standard streams and SIGPIPE and SIGXFSZ at their defaults, as from
// a shell, whatever the test process does with them. posix_spawn rather than fork: under
// qemu-i386, the child of a fork hangs before it can exec.
pid_t spawn(std::vector<char*>& argv, std::vector<char*>& envp, int in, int out, int err)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    place(actions, in, STDIN_FILENO);
    place(actions, out, STDOUT_FILENO);
    place(actions, err, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    errno = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    check(pid > 0, "posix_spawn");
    return pid;
}

}  // namespace

std::vector<std::string> command_for(const std::string& program)
{
    std::vector<std::string> command = SCAMBIO_EMULATOR;
    command.push_back(program);
    return command;
}

// The child's standard input, from the pipe whose reading end is `pipe_end`; -1 for none.
int child::input_for(child_options::in_mode mode, int pipe_end)
{
    using in_mode = child_options::in_mode;
    switch (mode) {
        case in_mode::pipe:
            return pipe_end;
        case in_mode::nonblocking_pipe:
            check(fcntl(pipe_end, F_SETFL, O_NONBLOCK) == 0, "fcntl");
            return pipe_end;
        case in_mode::closed:
            return -1;
        case in_mode::directory:
            return keep(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    return -1;
}

// The child's standard output, given the pipe whose writing end is `pipe_end` and whose reading
// end out_ is; -1 for none.
int child::output_for(const child_options& options, int pipe_end)
{
    using out_mode = child_options::out_mode;
    switch (options.out) {
        case out_mode::pipe:
            return pipe_end;
        case out_mode::closed:
            return -1;
        case out_mode::broken_pipe:
            close(out_);
            out_ = -1;
            return pipe_end;
        case out_mode::full_device:
            return keep(open("/dev/full", O_WRONLY | O_CLOEXEC));
        case out_mode::full_nonblocking_pipe:
            check(fcntl(pipe_end, F_SETFL, O_NONBLOCK) == 0, "fcntl");
            filler_ = fill(pipe_end);
            return pipe_end;
        case out_mode::stopped_terminal: {
            int master = -1;
            terminal_ = stopped_terminal(master);
            close(out_);
            out_ = master;
            return terminal_;
        }
        case out_mode::limited_file:
            file_ = memfd_create("scambio-output", MFD_CLOEXEC);
            check(file_ >= 0, "memfd_create");
            close(out_);
            out_ = -1;
            return file_;
    }
    return -1;
}

// A descriptor opened for the child alone, closed here once it has started.
int child::keep(int fd)
{
    check(fd >= 0, "open");
    spawned_only_.push_back(fd);
    return fd;
}

child::child(const std::vector<std::string>& command, const child_options& options)
{
    std::signal(SIGPIPE, SIG_IGN);  // the child may stop reading before we stop writing
    int in[2], out[2], err[2];
    check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0,
          "pipe");
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    spawned_only_ = {in[0], out[1], err[1]};

    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e)
        if (inherited(*e, options.env))
            env_text.emplace_back(*e);
    env_text.insert(env_text.end(), options.env.begin(), options.env.end());
    std::vector<char*> envp = exec_array(env_text);
    std::vector<std::string> arg_text = command;
    arg_text.insert(arg_text.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv = exec_array(arg_text);

    const int child_in = input_for(options.in, in[0]);
    const int child_out = output_for(options, out[1]);
    // The limit is inherited through exec; the test process has it only while it starts the child.
    rlimit own{};
    check(getrlimit(RLIMIT_FSIZE, &own) == 0, "getrlimit");
    if (options.out == child_options::out_mode::limited_file) {
        const rlimit limited{static_cast<rlim_t>(options.file_limit), own.rlim_max};
        check(setrlimit(RLIMIT_FSIZE, &limited) == 0, "setrlimit");
    }
    pid_ = spawn(argv, envp, child_in, child_out, err[1]);
    check(setrlimit(RLIMIT_FSIZE, &own) == 0, "setrlimit");
    for (int fd : spawned_only_)
        close(fd);
    spawned_only_.clear();
}

child::~child()
{
    if (!reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_, terminal_, file_})
        if (fd >= 0)
            close(fd);
}

void child::start_output()
{
    if (terminal_ >= 0) {
        check(tcflow(terminal_, TCOON) == 0, "starting a terminal");
        close(terminal_);  // the child's copy is the last: its exit ends the output
        terminal_ = -1;
    }
}

bool child::write(std::string_view data) const
{
    while (!data.empty() && in_ >= 0) {
        ssize_t n = ::write(in_, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return in_ >= 0;
}

void child::close_input()
{
    if (in_ >= 0)
        close(in_);
    in_ = -1;
}

// Moves what the child has written into result_, until the deadline, or until both its
// outputs have ended when until_eof; returns whether anything was read.
bool child::pump(std::chrono::steady_clock::time_point deadline, bool until_eof)
{
    bool any = false;
    for (;;) {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (out_ < 0 && err_ < 0)
            return any;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        int ready = poll(fds, 2, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return any;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            int& fd = i == 0 ? out_ : err_;
            if (n <= 0) {
                close(fd);
                fd = -1;
            } else {
                (i == 0 ? result_.out : result_.err).append(buffer, static_cast<size_t>(n));
                any = true;
            }
        }
        if (!until_eof && any)
            return any;
    }
}

bool child::read_until(std::string_view text, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    auto ends_with = [&] {
        const std::string& out = result_.out;
        return out.size() >= text.size() &&
               out.compare(out.size() - text.size(), text.size(), text) == 0;
    };
    while (!ends_with())
        if (!pump(deadline, false))
            return ends_with();
    return true;
}

child_result child::finish(std::chrono::milliseconds limit)
{
    close_input();
    start_output();
    pump(std::chrono::steady_clock::now() + limit, true);
    exits_within(limit);
    result_.out.erase(0, filler_);
    filler_ = 0;
    if (file_ >= 0) {
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = pread(file_, buffer, sizeof buffer, at);
            if (n <= 0)
                break;
            result_.out.append(buffer, static_cast<size_t>(n));
            at += n;
        }
    }
    return result_;
}

bool child::exits_within(std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reaped_) {
        int status = 0;
        rusage usage{};
        if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
            reaped_ = true;
            result_.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            using std::chrono::seconds, std::chrono::microseconds;
            for (const timeval& t : {usage.ru_utime, usage.ru_stime})
                result_.cpu += seconds(t.tv_sec) + microseconds(t.tv_usec);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        usleep(1000);
    }
    return true;
}

bool child::sleeps_within(std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (command) state ...: the command may hold spaces and parentheses of its own.
        const size_t end = line.rfind(") ");
        if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S')
            return true;
        usleep(1000);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Read from /proc rather than from the exit's resource usage, which also counts the copy of the
// test process that the child was before exec.
long child::peak_memory_kib() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

child_result run(const std::vector<std::string>& command, std::string_view input,
                 const child_options& options)
{
    child c(command, options);
    c.write(input);
    return c.finish(default_limit);
}

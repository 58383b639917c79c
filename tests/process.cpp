#include "process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::chrono::milliseconds default_limit{60000};

bool inherited(const char* entry)
{
    const char* const dropped[] = {"PRINTF_EXPONENT_DIGITS=", "LC_", "LANG="};
    return std::none_of(std::begin(dropped), std::end(dropped), [&](const char* name) {
        return std::strncmp(entry, name, std::strlen(name)) == 0;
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

// Starts argv[0] with these standard streams and SIGPIPE at its default, as from a shell,
// whatever the test process does with it. posix_spawn rather than fork: under qemu-i386, the
// child of a fork hangs before it can exec.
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

child::child(const std::vector<std::string>& command, const child_options& options)
{
    std::signal(SIGPIPE, SIG_IGN);  // the child may stop reading before we stop writing
    int in[2], out[2], err[2];
    check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0,
          "pipe");

    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e)
        if (inherited(*e))
            env_text.emplace_back(*e);
    env_text.insert(env_text.end(), options.env.begin(), options.env.end());
    std::vector<char*> envp = exec_array(env_text);
    std::vector<std::string> arg_text = command;
    arg_text.insert(arg_text.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv = exec_array(arg_text);

    int child_in = in[0];
    if (options.in == child_options::in_mode::nonblocking_pipe)
        check(fcntl(child_in, F_SETFL, O_NONBLOCK) == 0, "fcntl");
    else if (options.in == child_options::in_mode::closed)
        child_in = -1;
    else if (options.in == child_options::in_mode::directory)
        child_in = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int child_out = out[1];
    if (options.out == child_options::out_mode::closed)
        child_out = -1;
    else if (options.out == child_options::out_mode::full_device)
        child_out = open("/dev/full", O_WRONLY | O_CLOEXEC);

    pid_ = spawn(argv, envp, child_in, child_out, err[1]);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (child_in != in[0] && child_in >= 0)
        close(child_in);
    if (child_out != out[1] && child_out >= 0)
        close(child_out);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    if (options.out == child_options::out_mode::broken_pipe) {
        close(out_);
        out_ = -1;
    }
}

child::~child()
{
    if (!reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
        if (fd >= 0)
            close(fd);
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
    pump(std::chrono::steady_clock::now() + limit, true);
    exits_within(limit);
    return result_;
}

bool child::exits_within(std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reaped_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            result_.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        usleep(1000);
    }
    return true;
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

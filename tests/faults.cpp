// Preloaded into a program, brings on one fault of its system calls, named by SCAMBIO_FAULT:
//   short_writes        the first write to standard output fails with EAGAIN and the second with
//                       EINTR, as on a descriptor shared with a slow reader or interrupted by a
//                       signal, and each one after them takes three bytes at most;
//   interrupted_read    the first read of standard input fails with EINTR;
//   interrupted_poll    the first write to standard output fails with EAGAIN, and the first poll
//                       with EINTR, as when a signal comes while the output waits;
//   zero_writes         every write to standard output takes nothing and returns 0;
//   zero_writes_eintr,  the same, leaving errno at EINTR or EAGAIN, as an earlier call that
//   zero_writes_eagain  failed for the moment would have: a return of 0 sets no errno, and one
//                       that is read anyway would say to try again, for ever.
// With SCAMBIO_WRITE_SIZES naming a file, the size of every write that standard output takes is
// appended to it, one a line.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

enum class fault {
    none,
    short_writes,
    interrupted_read,
    interrupted_poll,
    zero_writes,
    zero_writes_eintr,
    zero_writes_eagain
};

fault chosen()
{
    static const fault f = [] {
        const char* name = std::getenv("SCAMBIO_FAULT");
        const std::string_view n = name != nullptr ? name : "";
        if (n == "short_writes")
            return fault::short_writes;
        if (n == "interrupted_read")
            return fault::interrupted_read;
        if (n == "interrupted_poll")
            return fault::interrupted_poll;
        if (n == "zero_writes")
            return fault::zero_writes;
        if (n == "zero_writes_eintr")
            return fault::zero_writes_eintr;
        if (n == "zero_writes_eagain")
            return fault::zero_writes_eagain;
        return fault::none;
    }();
    return f;
}

// Appends n to the file SCAMBIO_WRITE_SIZES names, through the system calls themselves.
void record(long n)
{
    const char* path = std::getenv("SCAMBIO_WRITE_SIZES");
    if (path == nullptr || n <= 0)
        return;
    char text[24];
    int i = sizeof text;
    text[--i] = '\n';
    for (; n > 0; n /= 10)
        text[--i] = static_cast<char>('0' + n % 10);
    const long fd = syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd >= 0) {
        syscall(SYS_write, fd, text + i, sizeof text - static_cast<std::size_t>(i));
        syscall(SYS_close, fd);
    }
}

// Fails the call with `error`.
long failed(int error)
{
    errno = error;
    return -1;
}

}  // namespace

// The C library's own parameter names are reserved, so these differ from its declarations'.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static int calls = 0;
    if (fd == STDOUT_FILENO) {
        const int call = calls++;
        switch (chosen()) {
            case fault::short_writes:
                if (call == 0)
                    return failed(EAGAIN);
                if (call == 1)
                    return failed(EINTR);
                size = std::min<size_t>(size, 3);
                break;
            case fault::interrupted_poll:
                if (call == 0)
                    return failed(EAGAIN);
                break;
            case fault::zero_writes:
                return 0;
            case fault::zero_writes_eintr:
                errno = EINTR;
                return 0;
            case fault::zero_writes_eagain:
                errno = EAGAIN;
                return 0;
            default:
                break;
        }
    }
    const long n = syscall(SYS_write, fd, data, size);
    if (fd == STDOUT_FILENO)
        record(n);
    return n;
}

extern "C" ssize_t read(int fd, void* data, size_t size)
{
    static int calls = 0;
    if (fd == STDIN_FILENO && chosen() == fault::interrupted_read && calls++ == 0)
        return failed(EINTR);
    return syscall(SYS_read, fd, data, size);
}

// What a fortified build calls for read(2) into a buffer of known size.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" ssize_t __read_chk(int fd, void* data, size_t size, size_t /*buffer_size*/)
{
    return read(fd, data, size);
}

extern "C" int poll(pollfd* fds, nfds_t count, int timeout)
{
    static int calls = 0;
    if (chosen() == fault::interrupted_poll && calls++ == 0)
        return static_cast<int>(failed(EINTR));
    // ppoll, since some architectures have no poll system call.
    timespec limit{timeout / 1000, timeout % 1000 * 1'000'000L};
    return static_cast<int>(
        syscall(SYS_ppoll, fds, count, timeout < 0 ? nullptr : &limit, nullptr, 0));
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)

// Preloaded into a program, makes its writes to standard output come in short: the first fails
// with EAGAIN and the second with EINTR, as on a descriptor shared with a slow reader or
// interrupted by a signal, and each one after them takes three bytes at most.
#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <sys/syscall.h>
#include <unistd.h>

// The C library's own parameter names are reserved, so these differ from its declaration's.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static int calls = 0;
    if (fd == STDOUT_FILENO) {
        switch (calls++) {
            case 0:
                errno = EAGAIN;
                return -1;
            case 1:
                errno = EINTR;
                return -1;
            default:
                size = std::min<size_t>(size, 3);
        }
    }
    return syscall(SYS_write, fd, data, size);
}

// The standard streams set up for a console dialogue.
#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <new>
#include <streambuf>

#include <poll.h>
#include <unistd.h>

#include "number_text.h"

namespace console {
namespace {

// Waits until `fd` is ready for `events`; false if it cannot be waited on.
bool wait_for(int fd, short events)
{
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, -1) >= 0 || errno == EINTR;
}

// Whether a failed read or write only says that the descriptor would block.
bool would_block() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// After a read or write on `fd` failed: whether to try it again, as after a signal, or once `fd`
// is ready for `events`, when it would have blocked.
bool may_retry(int fd, short events)
{
    if (errno == EINTR)
        return true;
    return would_block() && wait_for(fd, events);
}

// Reads what standard input has, at least one byte, waiting for it; 0 at its end or on an error.
ssize_t read_input(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n >= 0)
            return n;
        if (!may_retry(STDIN_FILENO, POLLIN))
            return 0;
    }
}

// Writes all of `data` to standard output, waiting while it would block; false once it fails.
bool write_output(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        // Nothing was taken: with no error to wait out, the output cannot go on.
        if (n == 0 || !may_retry(STDOUT_FILENO, POLLOUT))
            return false;
    }
    return true;
}

// Standard input through a buffer of our own: one read(2) per refill, which returns what has
// arrived rather than waiting to fill the buffer, so that a dialogue never stalls on input that
// is already there.
class console_input final : public std::streambuf {
protected:
    int_type underflow() override
    {
        const ssize_t n = read_input(buffer_, sizeof buffer_);
        if (n == 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    // As much as a Linux pipe holds: one read takes all that a writer has queued. There is one
    // console, so one buffer, in static storage: where read(2) is called its size is known, and
    // the C library's fortified read checks the call as it is compiled.
    static inline char buffer_[1 << 16];
};

// Standard output through a buffer of our own, written out with one write(2) a flush, and only
// when flushed or full. Once a write fails, the output has ended: what follows is dropped.
class console_output final : public std::streambuf {
public:
    console_output() { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        ended_ = ended_ || !write_output(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_, buffer_ + sizeof buffer_);
        return ended_ ? -1 : 0;
    }

private:
    // Far more than a dialogue writes between two flushes; one buffer too.
    static inline char buffer_[1 << 12];
    bool ended_ = false;
};

// Built once in static storage and never destroyed, as the standard streams are not.
template <class Buffer>
Buffer& lasting()
{
    alignas(Buffer) static unsigned char storage[sizeof(Buffer)];
    static Buffer* const buffer = new (storage) Buffer;
    return *buffer;
}

// The exponent digits the user asks for: two when PRINTF_EXPONENT_DIGITS begins with 0, 1 or 2;
// three for any other value, an empty one, or none.
number_text::exponent_digits exponent_digits_asked()
{
    const char* v = std::getenv("PRINTF_EXPONENT_DIGITS");
    const bool two = v != nullptr && v[0] >= '0' && v[0] <= '2';
    return two ? number_text::exponent_digits::two : number_text::exponent_digits::three;
}

}  // namespace

void prepare()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::cin.rdbuf(&lasting<console_input>());
    std::cout.rdbuf(&lasting<console_output>());
    const std::locale numbers = number_text::locale(exponent_digits_asked());
    std::cin.imbue(numbers);
    std::cout.imbue(numbers);
}

}  // namespace console

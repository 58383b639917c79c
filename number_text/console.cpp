// The standard streams set up for a console dialogue.
#include <cerrno>
#include <csignal>
#include <iostream>
#include <new>
#include <streambuf>

#include <poll.h>
#include <unistd.h>

#include "number_text.h"

namespace number_text {
namespace {

// Reads what standard input has, at least one byte, waiting for it; 0 at its end or on an error.
// Input left non-blocking by whoever shares it is waited for too: its flags are not ours to change.
ssize_t read_input(char* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n >= 0)
            return n;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            if (::poll(&input, 1, -1) < 0 && errno != EINTR)
                return 0;
        } else if (errno != EINTR) {
            return 0;
        }
    }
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
    // As much as a Linux pipe holds: one read takes all that a writer has queued.
    static constexpr int buffer_size = 1 << 16;
    char buffer_[buffer_size];
};

// std::cin is never destroyed, so neither is its buffer: a read from a static destructor, after
// main, still finds it. Built in static storage on first use, as the standard streams are.
console_input& console_buffer()
{
    alignas(console_input) static unsigned char storage[sizeof(console_input)];
    static console_input* const input = new (storage) console_input;
    return *input;
}

}  // namespace

void prepare_console()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::cin.rdbuf(&console_buffer());
    std::cin.tie(&std::cout);
    std::cin.imbue(locale());
    std::cout.imbue(locale());
}

}  // namespace number_text

// The standard streams set up for a console dialogue.
#include <cerrno>
#include <csignal>
#include <iostream>
#include <streambuf>

#include <unistd.h>

#include "number_text.h"

namespace number_text {
namespace {

// Standard input through a buffer of our own: one read(2) per refill, which returns what has
// arrived rather than waiting to fill the buffer, so that a dialogue never stalls on input that
// is already there. An error reading counts as the end of input.
class console_input final : public std::streambuf {
protected:
    int_type underflow() override
    {
        ssize_t n;
        do
            n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    // As much as a Linux pipe holds: one read takes all that a writer has queued.
    static constexpr int buffer_size = 1 << 16;
    char buffer_[buffer_size];
};

}  // namespace

void prepare_console()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    static console_input input;
    std::cin.rdbuf(&input);
    std::cin.tie(&std::cout);
    std::cin.imbue(locale());
    std::cout.imbue(locale());
}

}  // namespace number_text

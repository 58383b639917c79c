// Reads a number in main and another from a static destructor, once main has returned: the
// console's standard input must still be there for it.
#include <iostream>

#include "console.h"

namespace {

struct reads_at_exit {
    reads_at_exit() = default;
    reads_at_exit(const reads_at_exit&) = delete;
    reads_at_exit& operator=(const reads_at_exit&) = delete;
    ~reads_at_exit()
    {
        float v = 0;
        std::cout << "at exit=";
        std::cin >> v;
        std::cout << v << "\n";
    }
} at_exit;  // built before main runs, so destroyed after everything main builds

}  // namespace

int main()
{
    console::prepare();
    float v = 0;
    std::cout << "in main=";
    std::cin >> v;
    std::cout << v << "\n";
    return 0;
}

// The program as a user meets it: whole runs, standard streams in, standard streams out.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "process.h"

namespace {

using namespace std::chrono_literals;

const std::vector<std::string> program = command_for(SCAMBIO_PROGRAM);

#ifdef SCAMBIO_SANITIZED
constexpr bool sanitized = true;  // shadow memory counts in the peak, not just the program's own
#else
constexpr bool sanitized = false;
#endif

// The dialogue's own text around the two values it writes.
std::string answer(const std::string& a, const std::string& b)
{
    return "a=b=Scambio avvenuto:\na=" + a + "\nb=" + b + "\n";
}

struct dialogue {
    const char* input;
    const char* exponent_digits;  // PRINTF_EXPONENT_DIGITS, or nullptr for unset
    const char* a;                // as written after the exchange
    const char* b;
};

const dialogue dialogues[] = {
    {"3\n5\n", nullptr, "5", "3"},
    {"2.5 -7\n", nullptr, "-7", "2.5"},
    {"1e6\n1e-5\n", nullptr, "1e-005", "1e+006"},
    {"2,5\n4\n", nullptr, "0", "2"},
    {"abc\n", nullptr, "0", "0"},
    {"1e\n2\n", nullptr, "0", "0"},
    {"1e39\n5\n", nullptr, "0", "3.40282e+038"},
    {"-1e39\n5\n", nullptr, "0", "-3.40282e+038"},
    {"7", nullptr, "0", "7"},
    {"", nullptr, "0", "0"},
    {"  \t\n\v\f\r  ", nullptr, "0", "0"},
    {"-0 0.1", nullptr, "0.1", "-0"},
    {"1e-4 1e5\n", nullptr, "100000", "0.0001"},
    {"1.5e6\n3.4028235e38\n", nullptr, "3.40282e+038", "1.5e+006"},
    {"1e-46 -1e-50\n", nullptr, "-0", "0"},
    {"1e5.5\n", nullptr, "0.5", "100000"},
    {"0x10 1\n", nullptr, "0", "0"},
    {"inf 1\n", nullptr, "0", "0"},
    {"1e6\n1\n", "2", "1", "1e+06"},
    {"1e6\n1\n", "0", "1", "1e+06"},
    {"1e6\n1\n", "1x", "1", "1e+06"},
    {"1e6\n1\n", "2.5", "1", "1e+06"},
    {"1e6\n1e-5\n", "2", "1e-05", "1e+06"},
    {"1e6\n1\n", "5", "1", "1e+006"},
    {"1e6\n1\n", "", "1", "1e+006"},
    {"1e6\n1\n", "3", "1", "1e+006"},
    {"1e6\n1\n", "x2", "1", "1e+006"},
    {"1e6\n1\n", " 2", "1", "1e+006"},
};

// Checks a finished run: the expected output, nothing on standard error, exit status 0.
void expect_clean(const child_result& r, const std::string& output)
{
    EXPECT_EQ(r.out, output);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_status, 0);
}

TEST(Dialogue, WritesExactlyThisForEachInput)
{
    for (const dialogue& d : dialogues) {
        SCOPED_TRACE(::testing::Message() << "input \"" << d.input << "\", PRINTF_EXPONENT_DIGITS "
                                          << (d.exponent_digits ? d.exponent_digits : "unset"));
        child_options options;
        if (d.exponent_digits != nullptr)
            options.env.push_back(std::string("PRINTF_EXPONENT_DIGITS=") + d.exponent_digits);
        expect_clean(run(program, d.input, options), answer(d.a, d.b));
    }
}

// In an Italian locale the decimal point is a comma: the program's numbers take no notice.
TEST(Dialogue, IgnoresArgumentsAndTheLocale)
{
    ASSERT_EQ(setenv("LOCPATH", SCAMBIO_LOCALE_DIR, 1), 0);
    const bool found = std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
    const std::string point = found ? std::localeconv()->decimal_point : "";
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    ASSERT_TRUE(found) << "no locale it_IT.UTF-8 in " << SCAMBIO_LOCALE_DIR;
    EXPECT_EQ(point, ",");

    child_options options;
    options.args = {"--help", "-1e6"};
    options.env = {std::string("LOCPATH=") + SCAMBIO_LOCALE_DIR, "LC_ALL=it_IT.UTF-8",
                   "LANG=it_IT.UTF-8"};
    expect_clean(run(program, "2.5 1e6\n", options), answer("1e+006", "2.5"));
}

TEST(Dialogue, ShowsEachPromptBeforeWaitingForItsNumber)
{
    child c(program, {});
    ASSERT_TRUE(c.read_until("a=", 10s)) << "no prompt for a before any input";
    ASSERT_TRUE(c.write("3\n"));
    ASSERT_TRUE(c.read_until("a=b=", 10s)) << "no prompt for b after the first number";
    ASSERT_TRUE(c.write("5\n"));
    expect_clean(c.finish(10s), answer("5", "3"));
}

TEST(Dialogue, EndsOnceBothNumbersHaveArrivedWhileInputStaysOpen)
{
    child c(program, {});
    ASSERT_TRUE(c.write("2.5 -7\n"));
    EXPECT_TRUE(c.exits_within(10s)) << "still waiting for input it does not need";
    expect_clean(c.finish(10s), answer("-7", "2.5"));
}

TEST(Dialogue, ExitsQuietlyWhateverStandardOutputIs)
{
    using out_mode = child_options::out_mode;
    for (out_mode mode : {out_mode::closed, out_mode::broken_pipe, out_mode::full_device}) {
        SCOPED_TRACE(static_cast<int>(mode));
        child_options options;
        options.out = mode;
        expect_clean(run(program, "3\n5\n", options), "");
    }
}

TEST(Dialogue, TakesUnreadableStandardInputAsItsEnd)
{
    using in_mode = child_options::in_mode;
    for (in_mode mode : {in_mode::closed, in_mode::directory}) {
        SCOPED_TRACE(static_cast<int>(mode));
        child_options options;
        options.in = mode;
        expect_clean(run(program, "", options), answer("0", "0"));
    }
}

// A non-blocking input that ends is the end of input, not a reason to wait for more: whether it
// ends before the program reads, or while it waits, a wait that leaves EAGAIN in errno.
TEST(Dialogue, EndsWhenInputLeftNonBlockingEnds)
{
    struct ending {
        const char* input;
        bool after_waiting;  // written once the program waits for its first number
        const char* a;
        const char* b;
    };
    const ending endings[] = {
        {"", false, "0", "0"},
        {"4", false, "0", "4"},
        {"3 5", true, "5", "3"},
        {"4\n", true, "0", "4"},
    };
    for (const ending& e : endings) {
        SCOPED_TRACE(::testing::Message()
                     << "input \"" << e.input << "\"" << (e.after_waiting ? " after waiting" : ""));
        child_options options;
        options.in = child_options::in_mode::nonblocking_pipe;
        child c(program, options);
        if (e.after_waiting) {
            ASSERT_TRUE(c.read_until("a=", 10s));
            ASSERT_TRUE(c.sleeps_within(10s)) << "never waited for its first number";
        }
        ASSERT_TRUE(c.write(e.input));
        expect_clean(c.finish(10s), answer(e.a, e.b));
    }
}

// What a run that never waits costs in processor time: the program's start and its answer.
std::chrono::microseconds ordinary_cpu()
{
    static const std::chrono::microseconds cpu = run(program, "3\n5\n").cpu;
    return cpu;
}

// Waiting is sleeping: a program that polled in a loop would burn a core for as long as it waits,
// at least waited_at_least in each test below, while one that sleeps spends some tens of ms more
// than an ordinary run, and up to about 100 under a sanitizer on a loaded machine. A third of
// the wait tells the two apart.
constexpr std::chrono::milliseconds waited_at_least = 1s;
constexpr std::chrono::microseconds waiting_cpu_limit = waited_at_least / 3;

// A parent process can leave a terminal or pipe it shares non-blocking: each read still waits,
// asleep.
TEST(Dialogue, WaitsForInputLeftNonBlocking)
{
    child_options options;
    options.in = child_options::in_mode::nonblocking_pipe;
    child c(program, options);
    ASSERT_TRUE(c.read_until("a=", 10s));
    EXPECT_FALSE(c.exits_within(waited_at_least)) << "did not wait for the first number";
    ASSERT_TRUE(c.write("3\n"));
    ASSERT_TRUE(c.read_until("a=b=", 10s));
    EXPECT_FALSE(c.exits_within(300ms)) << "did not wait for the second number";
    ASSERT_TRUE(c.write("5\n"));
    const child_result r = c.finish(10s);
    expect_clean(r, answer("5", "3"));
    EXPECT_LT(r.cpu - ordinary_cpu(), waiting_cpu_limit)
        << r.cpu.count() << " us against " << ordinary_cpu().count() << " us without waiting";
}

// Output that would block, as a pipe or terminal left non-blocking by a parent, or stopped with
// Ctrl-S: the program waits for its reader, asleep, and the whole answer arrives.
TEST(Dialogue, WaitsForOutputThatWouldBlock)
{
    using out_mode = child_options::out_mode;
    for (out_mode mode : {out_mode::full_nonblocking_pipe, out_mode::stopped_terminal}) {
        SCOPED_TRACE(mode == out_mode::stopped_terminal ? "stopped terminal" : "full pipe");
        child_options options;
        options.out = mode;
        child c(program, options);
        ASSERT_TRUE(c.write("3\n5\n"));
        EXPECT_FALSE(c.exits_within(waited_at_least)) << "did not wait for its output to be taken";
        c.start_output();
        const child_result r = c.finish(10s);
        expect_clean(r, answer("5", "3"));
        EXPECT_LT(r.cpu - ordinary_cpu(), waiting_cpu_limit);
    }
}

// Options that preload the library of faults, bringing on `fault` (tests/faults.cpp).
child_options with_fault(const std::string& fault)
{
    child_options options;
    options.env = {std::string("LD_PRELOAD=") + SCAMBIO_FAULTS, "SCAMBIO_FAULT=" + fault};
    if (sanitized) {
        // The sanitizer's runtime wants to be loaded first; the preloaded library comes before it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        options.env.push_back(std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                              (asan != nullptr ? std::string(":") + asan : ""));
    }
    return options;
}

// Calls that fail for the moment are made again: writes that take part of what they are given,
// or fail with EAGAIN or EINTR; a read, or the wait for output to be taken, that a signal
// interrupts. The whole answer arrives, once and in order.
TEST(Dialogue, ContinuesCallsThatFailForTheMoment)
{
    for (const char* fault : {"short_writes", "interrupted_read", "interrupted_poll"}) {
        SCOPED_TRACE(fault);
        expect_clean(run(program, "3\n5\n", with_fault(fault)), answer("5", "3"));
    }
}

// A write that takes nothing, and says no error, can never finish the output: the program ends
// it, as for a closed one, instead of trying for ever; and so whatever errno an earlier call
// left behind, since a return of 0 does not set it.
TEST(Dialogue, EndsItsOutputWhenAWriteTakesNothing)
{
    for (const char* fault : {"zero_writes", "zero_writes_eintr", "zero_writes_eagain"}) {
        SCOPED_TRACE(fault);
        child c(program, with_fault(fault));
        ASSERT_TRUE(c.write("3\n5\n"));
        expect_clean(c.finish(10s), "");  // a generous bound: it ends at once
    }
}

// Each prompt is written as the program waits for its number; the rest of the answer once, at
// exit, with no flush of its own between.
TEST(Dialogue, WritesTheResultOnceAtExit)
{
    char path[] = "/tmp/scambio-write-sizes-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    child_options options = with_fault("none");
    options.env.push_back(std::string("SCAMBIO_WRITE_SIZES=") + path);
    expect_clean(run(program, "3\n5\n", options), answer("5", "3"));
    std::ifstream sizes(path);
    const std::string written((std::istreambuf_iterator<char>(sizes)), {});
    unlink(path);
    EXPECT_EQ(written, "2\n2\n26\n") << "a=, b=, then \"Scambio avvenuto:\\na=5\\nb=3\\n\"";
}

// A file-size limit is one more failed write: the output ends where the limit is, quietly.
TEST(Dialogue, EndsItsOutputQuietlyAtAFileSizeLimit)
{
    child_options options;
    options.out = child_options::out_mode::limited_file;
    options.file_limit = 10;
    expect_clean(run(program, "3\n5\n", options), "a=b=Scambi");
}

// The console's standard input outlives main, as std::cin does: a static destructor can read.
TEST(Console, KeepsStandardInputAfterMain)
{
    child c(command_for(SCAMBIO_READS_AT_EXIT), {});
    ASSERT_TRUE(c.write("1\n"));
    ASSERT_TRUE(c.read_until("at exit=", 10s));
    ASSERT_TRUE(c.write("2\n"));
    expect_clean(c.finish(10s), "in main=1\nat exit=2\n");
}

struct measured_run {
    child_result result;
    long peak_kib;
};

// Runs the program on `before`, `times` copies of `repeated` and `after`, and takes its peak
// memory once it has prompted for b: the last number has no end, so it is still reading it then.
measured_run run_measured(const std::string& before, char repeated, size_t times,
                          const std::string& after)
{
    child c(program, {});
    EXPECT_TRUE(c.write(before));
    const std::string block(size_t{1} << 20, repeated);
    for (size_t sent = 0; sent < times; sent += block.size())
        EXPECT_TRUE(c.write(std::string_view(block).substr(0, times - sent)));
    EXPECT_TRUE(c.write(after));
    EXPECT_TRUE(c.read_until("a=b=", 60s));
    const long peak = c.peak_memory_kib();
    return {c.finish(60s), peak};
}

// Long inputs: the right answer, in memory that does not grow with them. Growth is measured
// against an ordinary run of the same program, which holds under an emulator too.
TEST(Dialogue, ReadsHugeInputsInConstantMemory)
{
    constexpr size_t huge = size_t{128} << 20;
    constexpr long growth_limit_kib = 1 << 10;
    constexpr long peak_limit_kib = 8 << 10;  // for the program alone
    const bool alone = program.size() == 1 && !sanitized;
    struct long_input {
        const char* what;
        std::string before;
        char repeated;  // `huge` times
        std::string after;
        std::string output;
    };
    const long_input inputs[] = {
        {"white space", "", ' ', "3\n5", answer("5", "3")},
        {"a long number", "1", '0', "e-" + std::to_string(huge) + " 2", answer("2", "1")},
        {"long digits", "1.", '7', " 2", answer("2", "1.77778")},
        {"a long exponent", "2.5e-", '0', "1 0.5", answer("0.5", "0.25")},
        {"a long fraction", "0.", '0', "1e" + std::to_string(huge + 1) + " 7", answer("7", "1")},
    };
    const measured_run ordinary = run_measured("3\n5", ' ', 0, "");
    expect_clean(ordinary.result, answer("5", "3"));
    ASSERT_GT(ordinary.peak_kib, 0);
    for (const long_input& in : inputs) {
        SCOPED_TRACE(in.what);
        const measured_run r = run_measured(in.before, in.repeated, huge, in.after);
        expect_clean(r.result, in.output);
        EXPECT_LT(r.peak_kib - ordinary.peak_kib, growth_limit_kib)
            << "from " << ordinary.peak_kib << " KiB to " << r.peak_kib << " KiB";
        if (alone) {
            EXPECT_LT(r.peak_kib, peak_limit_kib);
        }
    }
}

}  // namespace

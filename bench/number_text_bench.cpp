// Nanoseconds per number read and per number written by number_text alone: the streams work
// on fixed buffers, reset each time, so that nothing else is measured.
#include <benchmark/benchmark.h>

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include "number_text.h"

namespace {

// Reads the same text again after each reset.
class text_in final : public std::streambuf {
public:
    explicit text_in(std::string text) : text_(std::move(text)) { reset(); }
    void reset() { setg(text_.data(), text_.data(), text_.data() + text_.size()); }

private:
    std::string text_;
};

// Writes into the same buffer again after each reset.
class text_out final : public std::streambuf {
public:
    text_out() { reset(); }
    void reset() { setp(buffer_, buffer_ + sizeof buffer_); }

private:
    char buffer_[64];
};

const std::string typical[] = {"3", "-2.5", "1e-5", "3.4028235e38"};
// Pi to 120 significant digits.
const std::string long_mantissa = "3."
                                  "14159265358979323846264338327950288419716939937510582097494"
                                  "459230781640628620899862803482534211706798214808651328230664";

void read_number(benchmark::State& state, const std::string& text)
{
    text_in buffer(text);
    std::istream in(&buffer);
    in.imbue(number_text::locale());
    float v = 0;
    for (auto _ : state) {
        buffer.reset();
        in.clear();
        in >> v;
        benchmark::DoNotOptimize(v);
    }
}

void write_number(benchmark::State& state, const std::string& text)
{
    const float v = std::stof(text);
    text_out buffer;
    std::ostream out(&buffer);
    out.imbue(number_text::locale());
    for (auto _ : state) {
        buffer.reset();
        out << v;
        benchmark::ClobberMemory();
    }
}

const int registered = [] {
    for (const std::string& text : typical) {
        benchmark::RegisterBenchmark(("read/" + text).c_str(), read_number, text);
        benchmark::RegisterBenchmark(("write/" + text).c_str(), write_number, text);
    }
    benchmark::RegisterBenchmark("read/120-digit mantissa", read_number, long_mantissa);
    benchmark::RegisterBenchmark("write/120-digit mantissa", write_number, long_mantissa);
    return 0;
}();

}  // namespace

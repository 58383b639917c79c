// console: the standard streams made ready for a dialogue at a terminal or through pipes.
//
// prepare() gives std::cin and std::cout buffers of their own over descriptors 0 and 1, and
// number_text's locale, whose exponents have two digits or three as PRINTF_EXPONENT_DIGITS asks
// (two when it begins with 0, 1 or 2): prepare() reads it once, before any number is written. A
// read takes what has arrived, at least one byte, with one read(2); a flush writes all the buffer
// holds, continuing partial writes. Both wait, with poll(2), while the descriptor would block, even
// one left non-blocking by whoever shares it: its flags are not ours to change. std::cin stays tied
// to std::cout, so each prompt is flushed before its read, and the rest goes out at exit. The end
// of input, or an error reading, is the end of input; an error writing (a broken pipe, a full disk,
// a file-size limit, a closed descriptor) ends the output without a word, since SIGPIPE and SIGXFSZ
// are ignored. The buffers are never destroyed, as the standard streams are not: a static
// destructor can still use them after main.
#ifndef CONSOLE_H
#define CONSOLE_H

namespace console {

void prepare();

}  // namespace console

#endif

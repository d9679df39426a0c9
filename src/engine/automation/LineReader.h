#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

namespace engine {

// Reads an automation script line by line, from a file descriptor (a file, a pipe, a terminal) or
// a stream, with a bound on the length of a line: a script is text, and a source that never ends
// a line (/dev/zero, a binary file) must not grow one without end. Reading a descriptor also
// stops when `wakeFd` becomes readable (the program was asked to quit), even while it waits for a
// pipe that sends nothing.
class LineReader {
public:
    static constexpr std::size_t kMaxLineBytes = 4096;

    enum class Result {
        Line,     // `line` holds the next line, without its line feed
        End,      // nothing more
        TooLong,  // a line longer than kMaxLineBytes: the source is not a script
        Woken,    // wakeFd became readable
        Error,    // reading failed (error() says why)
    };

    // Does not own the descriptors; wakeFd -1 waits for nothing else.
    explicit LineReader(int fd, int wakeFd = -1);
    explicit LineReader(std::istream& in);

    Result Next(std::string& line);
    const std::string& error() const { return error_; }

private:
    // Refills buffer_; false at the end of the source (or on a failure or a wake, in result_).
    bool Fill();
    bool Woken() const;

    int fd_ = -1;
    int wakeFd_ = -1;
    std::istream* in_ = nullptr;
    std::string buffer_;
    std::size_t start_ = 0;
    bool ended_ = false;
    Result stop_ = Result::End;
    std::string error_;
};

}  // namespace engine

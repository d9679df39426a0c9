#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

// A problem at a line of a text source (a CSV file, the localisation table). what() reads
// "SOURCE:LINE: PROBLEM", or "SOURCE: PROBLEM" with Line() 0 when no line is to blame (the file
// could not be read at all).
class SourceError : public std::runtime_error {
public:
    SourceError(std::string source, std::size_t line, std::string problem);

    const std::string& Source() const { return source_; }
    std::size_t Line() const { return line_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string source_;
    std::size_t line_;
    std::string problem_;
};

}  // namespace engine

/*
 * Builds the message in the base class, which is initialised before the members, so source and
 * problem are read before they are moved.
 */
#include "engine/text/SourceError.h"

#include <fmt/format.h>

namespace engine {

SourceError::SourceError(std::string source, std::size_t line, std::string problem)
    : std::runtime_error(line > 0 ? fmt::format("{}:{}: {}", source, line, problem)
                                  : fmt::format("{}: {}", source, problem)),
      source_(std::move(source)),
      line_(line),
      problem_(std::move(problem)) {}

}  // namespace engine

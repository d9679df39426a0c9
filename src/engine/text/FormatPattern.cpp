/*
 * Fills a run-time pattern through fmt and catches the format error here, so a faulty text is
 * shown raw instead of the exception reaching the caller.
 */
#include "engine/text/FormatPattern.h"

#include "engine/log/Debug.h"

namespace engine {

std::string FormatPatternArgs(std::string_view pattern,
                              const fmt::dynamic_format_arg_store<fmt::format_context>& args) {
    try {
        return fmt::vformat(pattern, args);
    } catch (const fmt::format_error& e) {
        Debug::LogError(fmt::format("[FormatPattern] cannot format \"{}\": {}; showing it unformatted",
                                    pattern, e.what()));
        return std::string(pattern);
    }
}

}  // namespace engine

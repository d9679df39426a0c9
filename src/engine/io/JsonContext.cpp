/*
 * Builds the context's error message and throws it as JsonError.
 */
#include "engine/io/JsonContext.h"

#include "engine/io/JsonError.h"

namespace engine {

void JsonContext::Fail(std::string_view what) const {
    throw JsonError(text_ + ": " + std::string(what));
}

}  // namespace engine

/*
 * Joins class and message into the text of what() and also keeps each apart.
 */
#include "engine/java/JavaException.h"

namespace engine::java {

// The base is initialised first, so it reads both strings before they are moved from.
JavaException::JavaException(std::string javaClass, std::string message)
    : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)), message_(std::move(message)) {}

}  // namespace engine::java

// Shared by the support sources only.
#pragma once

#include <string>

namespace zodizede::testing::detail {

// Throws std::runtime_error "what: <strerror(errno)>".
[[noreturn]] void ThrowErrno(const std::string& what);
[[noreturn]] void Throw(const std::string& what);

}  // namespace zodizede::testing::detail

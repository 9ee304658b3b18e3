#pragma once
#include <stdexcept>
#include <string>

namespace 平台 {

// Raised by engine operations on a missing or destroyed object, a bad index or a none template.
// Every hook call runs inside a boundary that logs it and skips the rest of that call.
class Fault : public std::runtime_error {
  public:
    explicit Fault(const std::string& what) : std::runtime_error(what) {}
};

} // namespace 平台

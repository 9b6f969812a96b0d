#pragma once
// Internal errors: a broken invariant stops the call.  The core throws
// vorl::Panic; the Python binding turns it into its internal-error exception,
// so nothing ever aborts the interpreter.
#include <exception>
#include <source_location>
#include <string>
#include <utility>

namespace vorl {

class Panic : public std::exception {
 public:
  Panic(std::string message, std::source_location where)
      : message_(std::move(message)), where_(where) {
    full_ = message_ + " (at " + where_.file_name() + ":" + std::to_string(where_.line()) + ")";
  }
  // The stop message alone, as callers assert on it.
  const std::string& message() const noexcept { return message_; }
  const std::source_location& where() const noexcept { return where_; }
  // Message followed by the source location that raised it.
  const char* what() const noexcept override { return full_.c_str(); }

 private:
  std::string message_;
  std::source_location where_;
  std::string full_;
};

[[noreturn]] inline void panic(std::string message,
                               std::source_location where = std::source_location::current()) {
  throw Panic(std::move(message), where);
}

// Checks an invariant; the message is only built when the check fails.
#define VORL_ASSERT(cond, ...)                                   \
  do {                                                           \
    if (!(cond)) [[unlikely]] ::vorl::panic(__VA_ARGS__);        \
  } while (0)

}  // namespace vorl

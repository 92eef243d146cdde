#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

// The one kind of error the run time raises: an operation that did not
// succeed. It travels as a C++ exception inside our own code and is caught
// at every window procedure, so it never crosses a Win32 callback.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(const std::string& operation, DWORD systemError = 0)
      : std::runtime_error(operation), operation_(operation), systemError_(systemError) {}

  const std::string& Operation() const { return operation_; }
  DWORD SystemError() const { return systemError_; }

 private:
  std::string operation_;
  DWORD systemError_;
};

// Raises the error for a Win32 call that failed, with the thread's last error.
[[noreturn]] inline void RaiseLastError(const std::string& operation) {
  throw RuntimeError(operation, GetLastError());
}

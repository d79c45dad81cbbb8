#pragma once
// Root of the class library's exception hierarchy: what the application's
// default error display reports.

#include <stdexcept>

namespace Vcl {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be created (or opened for writing).
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Writing to an opened file failed.
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Memory for a picture or its conversion could not be allocated.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory()
        : Exception("Out of memory")
    {
    }
};

} // namespace Vcl

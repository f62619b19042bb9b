#pragma once

#include <QString>

#include <exception>

namespace vx {

// The text that reports an error of either program to the user: the general
// error box shows it, the command line prints it. Knows every error type that
// a run can end with (IoError, ConversionError, the standard exceptions).
QString errorText(const std::exception_ptr& error);

} // namespace vx

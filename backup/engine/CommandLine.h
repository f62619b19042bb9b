#pragma once

#include <QStringList>

namespace vx {
class DriveMap;
struct Config;
} // namespace vx

namespace vx::backup {

// An option ("--...") among the arguments: an unattended run without windows. main() checks this before it creates any QGuiApplication.
bool isCommandLineRun(const QStringList& arguments);

// Runs it; returns the exit code (0 done, 1 stopped on an error, 2 usage).
// arguments are QCoreApplication::arguments() (the program name first).
int runCommandLine(const QStringList& arguments, const DriveMap& drives, const Config& config);

} // namespace vx::backup

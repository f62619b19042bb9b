#pragma once

#include <QString>

#include <functional>

namespace vx {

class FileSystem;
class Messenger;

enum class SwapOutcome {
    NothingArrived, // no downloaded program file under the swap name
    Swapped,
    Declined, // the current program could not be opened and the user gave up
};

// Puts a downloaded program file in the place of the current program, keeping
// the current one beside it: in the folder celdir (no trailing backslash),
// with the swap name "LedraWIN.ex", LedraWIN.exe becomes LedraWIN.ex_ (the one
// kept by an earlier swap is deleted) and LedraWIN.ex becomes LedraWIN.exe.
//
// A current program that cannot be opened for writing (typically because it
// runs) is asked about: "Újrapróbáljam?" with Yes and No; No leaves both files
// as they are. A missing current program is created empty first, so the
// swap still keeps one. A failing delete or rename throws IoError; when the
// new file cannot take the program's name, the old program gets it back.
//
// progress receives the line shown while the swap works.
SwapOutcome Atnevez(FileSystem& fs, Messenger& messenger, const QString& celdir, const QString& swapName,
                    const std::function<void(const QString&)>& progress = {});

} // namespace vx

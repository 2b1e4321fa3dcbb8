#pragma once

// The operating system's side of OutputFile; only output_file.cpp uses it.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "file_error.h"

namespace ostrivel::detail {

struct OutputDestination {
    enum class Kind { Absent, Regular, Other };
    Kind kind = Kind::Absent;
    // Where the data goes: the path with its symbolic links followed.
    std::string target;
    // Permission bits, owner and group of an existing regular file.
    unsigned permissions = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

// Looks at what stands at `path`; throws FileError naming `path` for a folder, a file that may
// not be written, or a path that cannot be looked at.
OutputDestination LookUpDestination(const std::string& path);

struct TemporaryFile {
    std::string path;
    std::FILE* file = nullptr;
};

// Creates a new, empty, uniquely named file in the folder of `destination.target`, with the
// permissions of the existing file or, for a new one, the umask's, and publishes it for removal
// on an interrupt with no moment between in which an interrupt would leave it behind; throws
// FileError naming `name`.
TemporaryFile CreateTemporaryBeside(const OutputDestination& destination, const std::string& name);

// Creates a new file open for reading and writing in the folder of `beside`, which no other
// program sees and which is gone once closed or when the program ends, however it ends;
// throws FileError naming `name`.
std::FILE* CreateScratchBeside(const std::string& beside, const std::string& name);

// A new name for a temporary file beside `folder` + `base`, hidden and unlikely to be taken:
// ".coastline.dat.k3v9x0aq.tmp".
std::string TemporaryName(const std::string& folder, const std::string& base);

// Calls `open` with new names from TemporaryName until it makes a file; it gives std::nullopt
// for a name that is taken. Gives the path and what `open` gave; throws FileError naming `name`
// when name after name is taken.
template <class Open>
auto OpenUnderNewName(const std::string& folder, const std::string& base, const std::string& name,
                      Open open) {
    constexpr int kNameAttempts = 100;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = TemporaryName(folder, base);
        if (auto opened = open(path)) {
            return std::pair(std::move(path), *opened);
        }
    }
    throw FileError("Cannot create", name, std::make_error_code(std::errc::file_exists));
}

// Moves `from` over `to` in one step; the error when it cannot.
std::error_code MoveFileOver(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);

// Opens an existing file that is no regular file (a device, a FIFO) for writing directly.
std::FILE* OpenForWriting(const std::string& path);

// The temporary files to remove if the program is interrupted (a run's output and its preview
// and what a view may add), each with what an interrupt leaves of its destination. A temporary
// file is withdrawn once it is removed, and marked moved once it is in place; publishing one
// for a new run forgets the outputs that earlier runs put in place.
inline constexpr std::size_t kTemporarySlots = 4;
void PublishTemporaryFile(const std::string& path, const std::string& destinationName,
                          bool destinationExists);
void MarkTemporaryFileMoved(const std::string& path);
void WithdrawTemporaryFile(const std::string& path);
// What an interrupt handler removes; null when the slot holds none. Safe in a signal handler.
const char* PendingTemporaryFile(std::size_t slot);
// What became of the slot's destination, for the interrupt's message: `"coastline.dat" is left
// as it was`, `... was not created` or `... was written`; null when the slot is free. Safe in a
// signal handler.
const char* DestinationNote(std::size_t slot);
// The program's name, for the interrupt's message; safe in a signal handler.
const char* InterruptedProgramName();
void InstallInterruptHandlers();

}  // namespace ostrivel::detail

#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "file_stream.h"

namespace ostrivel {

// A run's output. A regular file (or a name not taken yet) is written to a new temporary file
// in the same folder and moved over its name by commit(), so the old file stays whole until
// the run is over and a second run into the same folder never mixes with this one. A device,
// pipe or standard output is written directly: there is nothing to replace.
class OutputFile : public ByteSink {
public:
    // Writes directly to `stream`.
    OutputFile(std::string name, std::unique_ptr<FileStream> stream);
    // Writes to `stream`, open on `temporary`, which commit() moves to `destination`.
    OutputFile(std::string name, std::unique_ptr<FileStream> stream, std::string temporary,
               std::string destination, bool destinationExisted);
    // Removes the temporary file of a run that was not committed.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool write(const char* data, std::size_t size) override;
    // Pushes out and closes what was written; the destination is not touched yet.
    bool close() override;
    std::error_code error() const override;

    // Puts what was written in place of the destination; false (see error()) when it cannot.
    bool commit();
    // Throws away what was written; the destination stays as it was.
    void discard();

    // The destination as messages name it.
    const std::string& name() const { return name_; }
    // Whether what is written can still be thrown away: false when written directly.
    bool writesAside() const { return writesAside_; }
    // What a discarded run leaves of the destination, for the end of a failure message:
    // `; "coastline.dat" is left as it was` or `... was not created`; empty when written directly.
    std::string fateOfDestination() const;

private:
    std::string name_;
    std::unique_ptr<FileStream> stream_;
    std::string temporary_;  // empty once committed or discarded
    std::string destination_;
    bool destinationExisted_ = false;
    bool writesAside_ = false;
    std::error_code replaceError_;
};

// What a failed run leaves of the destination `name`: `"coastline.dat" is left as it was`, or
// `... was not created` when it did not exist.
std::string DestinationFate(const std::string& name, bool exists);
// The same for the destination at `path`, looked at now, after "; ", for the end of a message.
std::string FateOfDestinationAt(const std::string& path);
// What a committed run says of the destination `name`: `"p.svg" was written`.
std::string DestinationWritten(const std::string& name);

// The output for `path`: a symbolic link is replaced at its target, and a new file takes the
// old one's owner, group and permissions (or the umask's for a new name). Anything else than a
// regular file, by whatever name (a device, a pipe, /dev/stdout), is opened and written
// directly. Throws FileError, ending with the destination's fate, when the file cannot be
// created: a folder, a folder that does not exist or may not be written, a read-only file.
std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path);

// A file for a run's own use while it lasts, open for writing and reading back, in the folder
// of `beside`; it is gone once closed, or when the program ends however it ends. Throws
// FileError naming `name`.
using ScratchFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
ScratchFile CreateScratchFile(const std::string& beside, const std::string& name);

// Moves a scratch file's position to `offset` bytes from its start, however large; false when
// it cannot.
bool SeekScratchFile(std::FILE* file, std::uint64_t offset);

// Standard output, written directly.
std::unique_ptr<OutputFile> StandardOutputFile();

// Removes the temporary output of the run under way when the program is interrupted (Ctrl-C,
// a request to terminate, a hang-up, a closed pipe), says on standard error as `program` what
// it left of each destination, then ends the program as the signal would have.
void RemoveTemporaryOutputOnInterrupt(const std::string& program);

// Holds off interrupts while it lives, so that the files of a run are put in place all together
// or not at all; an interrupt that comes meanwhile takes effect when it is let go, and its
// message then says what was written.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    bool unblockOnRelease_ = false;
};

// Stops the program for a test to act on it at `moment` ("commit", "end-of-input") when the
// environment's OSTRIVEL_TEST_PAUSE_AT names it; does nothing otherwise, and nothing on Windows.
void PauseForTest(const char* moment);

}  // namespace ostrivel

#include "platform/file_dir.h"

#include <gtest/gtest.h>

namespace ostrivel {
namespace {

// One table for every rule that splits a path, in the names of real users: UTF-8 names as our
// Windows paths are, Shift JIS bytes whose second byte looks like a backslash, roots, drives
// and bare names.
struct PathCase {
    const char* path;
    const char* folder;      // FolderOf
    const char* dir;         // ExtractFileDir
    const char* outputPath;  // OutputPathFor, coastline.dat
};

void expectParts(const PathSyntax& syntax, std::initializer_list<PathCase> cases) {
    for (const PathCase& c : cases) {
        const std::string path = c.path;
        EXPECT_EQ(FolderOf(path, syntax), c.folder) << path;
        EXPECT_EQ(std::string(FolderOf(path, syntax)) + std::string(FileNameOf(path, syntax)), path)
            << path;
        EXPECT_EQ(ExtractFileDir(path, syntax), c.dir) << path;
        EXPECT_EQ(OutputPathFor(path, "coastline.dat", syntax), c.outputPath) << path;
    }
}

TEST(PathParts, Posix) {
    expectParts(PathSyntax::Posix(),
                {
                    {"/maps/east.dat", "/maps/", "/maps", "/maps/coastline.dat"},
                    {"/east.dat", "/", "/", "//coastline.dat"},
                    {"east.dat", "", "", "coastline.dat"},
                    {"maps/east.dat", "maps/", "maps", "maps/coastline.dat"},
                    {"/caf\xC3\xA9/east.dat", "/caf\xC3\xA9/", "/caf\xC3\xA9",
                     "/caf\xC3\xA9/coastline.dat"},
                    {"/maps/\xE2\x82\xAC.dat", "/maps/", "/maps", "/maps/coastline.dat"},
                    {"/a//east.dat", "/a//", "/a//", "/a///coastline.dat"},
                    {"/c:east.dat", "/", "/", "//coastline.dat"},
                    {"/maps\\east.dat", "/", "/", "//coastline.dat"},
                });
}

TEST(PathParts, Windows) {
    expectParts(
        PathSyntax::Windows(),
        {
            {"C:\\maps\\east.dat", "C:\\maps\\", "C:\\maps", "C:\\maps\\coastline.dat"},
            {"C:\\east.dat", "C:\\", "C:\\", "C:\\\\coastline.dat"},
            {"C:east.dat", "C:", "C:", "C:\\coastline.dat"},
            {"\\\\server\\share\\east.dat", "\\\\server\\share\\", "\\\\server\\share",
             "\\\\server\\share\\coastline.dat"},
            {"east.dat", "", "", "coastline.dat"},
            {"C:\\maps/east.dat", "C:\\", "C:\\", "C:\\\\coastline.dat"},
            // 表\表.dat and ソフト\한글.dat in UTF-8: no byte of a character is a separator.
            {"C:\\\xE8\xA1\xA8\\\xE8\xA1\xA8.dat", "C:\\\xE8\xA1\xA8\\", "C:\\\xE8\xA1\xA8",
             "C:\\\xE8\xA1\xA8\\coastline.dat"},
            {"C:\\\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\\\xED\x95\x9C\xEA\xB8\x80.dat",
             "C:\\\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\\",
             "C:\\\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88",
             "C:\\\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\\coastline.dat"},
            {"C:\\caf\xC3\xA9\\east.dat", "C:\\caf\xC3\xA9\\", "C:\\caf\xC3\xA9",
             "C:\\caf\xC3\xA9\\coastline.dat"},
        });
}

TEST(PathParts, WindowsNeverSplitsADoubleByteCharacter) {
    // In code page 932, 0x95 0x5C is one character (表) whose second byte looks like a
    // backslash; a colon can be a second byte too.
    expectParts(PathSyntax::Windows(IsCodePage932LeadByte),
                {
                    {"C:\\maps\\\x95\x5C.dat", "C:\\maps\\", "C:\\maps", "C:\\maps\\coastline.dat"},
                    {"C:\\\x95\x5C\\\x95\x5C.dat", "C:\\\x95\x5C\\", "C:\\\x95\x5C",
                     "C:\\\x95\x5C\\coastline.dat"},
                    {"C:\\\x95\x5C", "C:\\", "C:\\", "C:\\\\coastline.dat"},
                    // Two lead bytes make one character, so the 0x5C after them is a backslash.
                    {"C:\\\x81\x81\\east.dat", "C:\\\x81\x81\\", "C:\\\x81\x81",
                     "C:\\\x81\x81\\coastline.dat"},
                    {"C:\\\x81\x81\x81\x5C"
                     "east.dat",
                     "C:\\", "C:\\", "C:\\\\coastline.dat"},
                    {"\x81:east.dat", "", "", "coastline.dat"},
                });
    // Read as single bytes, the same path splits inside the character.
    expectParts(PathSyntax::Windows(), {{"C:\\maps\\\x95\x5C.dat", "C:\\maps\\\x95\\",
                                         "C:\\maps\\\x95", "C:\\maps\\\x95\\coastline.dat"}});
}

#ifdef _WIN32
// Our Windows paths are UTF-8, made from the wide names: the folder of 表\表.dat is 表 whatever
// the ANSI code page, as the lead-byte rule finds it in the name's code page 932 form. Run
// under code page 932 and 1252 (the Windows test script does both).
TEST(PathParts, NativeReadsTheUtf8NamesOfAnyCodePage) {
    expectParts(PathSyntax::Native(),
                {
                    {"C:\\\xE8\xA1\xA8\\\xE8\xA1\xA8.dat", "C:\\\xE8\xA1\xA8\\", "C:\\\xE8\xA1\xA8",
                     "C:\\\xE8\xA1\xA8\\coastline.dat"},
                    {"maps\\east.dat", "maps\\", "maps", "maps\\coastline.dat"},
                });
}
#endif

}  // namespace
}  // namespace ostrivel

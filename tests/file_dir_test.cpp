#include "platform/file_dir.h"

#include <gtest/gtest.h>

namespace ostrivel {
namespace {

struct DirCase {
    const char* path;
    const char* dir;
};

void expectDirs(const PathSyntax& syntax, std::initializer_list<DirCase> cases) {
    for (const DirCase& c : cases) {
        EXPECT_EQ(ExtractFileDir(c.path, syntax), c.dir) << c.path;
    }
}

TEST(ExtractFileDir, Posix) {
    expectDirs(PathSyntax::Posix(), {
                                        {"/maps/east.dat", "/maps"},
                                        {"/east.dat", "/"},
                                        {"east.dat", ""},
                                        {"/maps/", "/maps"},
                                        {"//east.dat", "//"},
                                        {"/a//east.dat", "/a//"},
                                        {"/c:/east.dat", "/c:"},
                                        {"/c:east.dat", "/"},
                                        {"/maps\\east.dat", "/"},
                                    });
}

TEST(ExtractFileDir, Windows) {
    expectDirs(PathSyntax::Windows(), {
                                          {"C:\\maps\\east.dat", "C:\\maps"},
                                          {"C:\\east.dat", "C:\\"},
                                          {"C:east.dat", "C:"},
                                          {"\\east.dat", "\\"},
                                          {"\\\\server\\share\\east.dat", "\\\\server\\share"},
                                          {"C:\\\\east.dat", "C:\\\\"},
                                          {"maps\\", "maps"},
                                          {"east.dat", ""},
                                          {"C:\\maps/east.dat", "C:\\"},
                                      });
}

TEST(ExtractFileDir, WindowsNeverSplitsADoubleByteCharacter) {
    // In code page 932, 0x95 0x5C is one character whose second byte looks like a backslash.
    expectDirs(PathSyntax::Windows(IsCodePage932LeadByte),
               {
                   {"C:\\maps\\\x95\x5C.dat", "C:\\maps"},
                   {"C:\\\x95\x5C\\east.dat", "C:\\\x95\x5C"},
                   {"C:\\\x95\x5C", "C:\\"},
                   // Two lead bytes make one character, so the 0x5C after them is a backslash.
                   {"C:\\\x81\x81\\east.dat", "C:\\\x81\x81"},
                   {"C:\\\x81\x81\x81\x5C"
                    "east.dat",
                    "C:\\"},
                   // A colon can be a second byte too.
                   {"\x81:east.dat", ""},
               });
    // Read as single bytes, the same paths split inside the character.
    expectDirs(PathSyntax::Windows(), {{"C:\\maps\\\x95\x5C.dat", "C:\\maps\\\x95"}});
}

#ifdef _WIN32
// Our Windows paths are UTF-8, made from the wide names: the folder of 表\表.dat is 表 whatever
// the ANSI code page, as the lead-byte rule finds it in the name's code page 932 form (0x95 0x5C).
// Run under code page 932 and 1252 (the Windows test script does both).
TEST(ExtractFileDir, NativeReadsTheUtf8NamesOfAnyCodePage) {
    expectDirs(PathSyntax::Native(), {
                                         {"C:\\\xE8\xA1\xA8\\\xE8\xA1\xA8.dat", "C:\\\xE8\xA1\xA8"},
                                         {"C:\\\xED\x95\x9C\\\xEA\xB8\x80.dat", "C:\\\xED\x95\x9C"},
                                         {"C:\\caf\xC3\xA9\\\xC5\x81\xC3\xB3"
                                          "d\xC5\xBA.dat",
                                          "C:\\caf\xC3\xA9"},
                                     });
}
#endif

}  // namespace
}  // namespace ostrivel

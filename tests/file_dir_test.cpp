#include "platform/file_dir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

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
// The system's own folder rule reads paths in the ANSI code page, whose lead bytes decide
// where a character ends. Run under code page 932 and 1252 (the Windows test script does both).
TEST(ExtractFileDir, NativeReadsTheAnsiCodePage) {
    const std::string path = "C:\\\x95\x5C\\\x95\x5C.dat";
    switch (GetACP()) {
        case 932:
            EXPECT_EQ(ExtractFileDir(path, PathSyntax::Native()), "C:\\\x95\x5C");
            break;
        case 1252:
            EXPECT_EQ(ExtractFileDir(path, PathSyntax::Native()), "C:\\\x95\x5C\\\x95");
            break;
        default:
            GTEST_SKIP() << "code page " << GetACP() << " is neither 932 nor 1252";
    }
}
#endif

}  // namespace
}  // namespace ostrivel

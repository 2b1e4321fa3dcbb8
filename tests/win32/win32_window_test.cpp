// The native window under Wine, as a user meets it: the real window and controls, real drop
// handles, real message boxes, real files.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "dropped_document.h"
#include "named_files.h"
#include "platform/native_path.h"
#include "platform/wide_text.h"
#include "probed_form.h"
#include "temp_dir.h"
#include "version.h"

namespace {

using ostrivel::testing::ReadFile;
using ostrivel::testing::TempDir;
using ostrivel::testing::WriteFile;

const std::string kInput =
    "# -b\n-70.1\t41.1\n-70.2\t41.2\n-70.3\t41.3\n-70.4\t41.4\n-70.5\t41.5\n";
const std::string kThinned = "# -b\r\n-70.1\t41.1\r\n-70.4\t41.4\r\n-70.5\t41.5\r\n";

using ProbedForm = ostrivel::testing::ProbedForm<TForm1>;

// Handles this thread's messages until `done` holds or ten seconds have passed.
bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void settle(const TForm1& form) {
    EXPECT_TRUE(pumpUntil([&form] { return !form.converting(); }));
    // Whatever the run posted last is handled too.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        DispatchMessageW(&message);
    }
}

std::wstring textOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// The window's controls in the order they were made: UpDown1, Label1, Label2, Label3.
std::vector<HWND> controlsOf(HWND form) {
    std::vector<HWND> controls;
    EnumChildWindows(
        form,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// A drop handle as Explorer makes one: a DROPFILES block with the wide paths after it. The
// paths are given in UTF-8.
HDROP dropHandle(const std::vector<std::string>& paths) {
    std::vector<std::wstring> widePaths;
    std::size_t characters = 1;
    for (const std::string& path : paths) {
        widePaths.push_back(ostrivel::WideFromUtf8(path));
        characters += widePaths.back().size() + 1;
    }
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    auto* out = reinterpret_cast<wchar_t*>(files + 1);
    for (const std::wstring& path : widePaths) {
        std::memcpy(out, path.data(), path.size() * sizeof(wchar_t));
        out += path.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

void drop(const TForm1& form, const std::vector<std::string>& paths) {
    SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropHandle(paths)), 0);
}

// What a modal message box showed before it was closed.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
    bool duringTheRun = false;
};

// Waits for the next message box of this thread, writes down what it shows and presses OK.
class BoxCloser {
public:
    explicit BoxCloser(const TForm1& form) : form_(form) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 10, look);
    }
    ~BoxCloser() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;
    std::optional<SeenBox> seen;

private:
    static void CALLBACK look(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
        if (current_ == nullptr || current_->seen) {
            return;
        }
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM) {
                wchar_t className[64] = {};
                GetClassNameW(window, className, 64);
                if (std::wstring(className) != L"#32770" || IsWindowVisible(window) == 0) {
                    return TRUE;
                }
                wchar_t text[512] = {};
                GetDlgItemTextW(window, 0xFFFF, text, 512);
                current_->seen = SeenBox{textOf(window), text, GetWindow(window, GW_OWNER),
                                         current_->form_.converting()};
                PostMessageW(window, WM_COMMAND, IDOK, 0);
                return FALSE;
            },
            0);
    }

    static inline BoxCloser* current_ = nullptr;
    const TForm1& form_;
    UINT_PTR timer_ = 0;
};

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.Create(GetModuleHandleW(nullptr));
        ShowWindow(form.Handle(), SW_SHOWNORMAL);
        const std::vector<HWND> controls = controlsOf(form.Handle());
        ASSERT_EQ(controls.size(), 4u);
        upDown = controls[0];
        label1 = controls[1];
        label2 = controls[2];
        label3 = controls[3];
    }
    void clickArrow(bool up) {
        RECT area;
        GetClientRect(upDown, &area);
        const LPARAM where = MAKELPARAM(area.right / 2, up ? area.bottom / 4 : area.bottom * 3 / 4);
        SendMessageW(upDown, WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageW(upDown, WM_LBUTTONUP, 0, where);
    }
    void expectIdle() {
        EXPECT_EQ(textOf(label1), L"Drop in the NOAA Mapgen format dat file");
        EXPECT_NE(IsWindowEnabled(upDown), 0);
        EXPECT_NE(IsWindowEnabled(label2), 0);
        EXPECT_NE(IsWindowEnabled(label3), 0);
        EXPECT_FALSE(form.converting());
    }

    ProbedForm form;
    HWND upDown = nullptr;
    HWND label1 = nullptr;
    HWND label2 = nullptr;
    HWND label3 = nullptr;
};

TEST_F(Win32WindowTest, ShowsTheDesignedWindow) {
    EXPECT_EQ(textOf(form.Handle()), L"Ostrivel ver." OSTRIVEL_VERSION);
    RECT client;
    GetClientRect(form.Handle(), &client);
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(client.right, MulDiv(290, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(120, dpi, 96));
    RECT frame;
    GetWindowRect(form.Handle(), &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    const LONG_PTR style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_EQ(style & WS_THICKFRAME, 0) << "not resizable";
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_NE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    // The arrows' designed size, scaled for the screen like the rest of the window.
    RECT arrows{};
    GetClientRect(upDown, &arrows);
    EXPECT_EQ(arrows.right, MulDiv(17, dpi, 96));
    EXPECT_EQ(arrows.bottom, MulDiv(26, dpi, 96));
    wchar_t className[64] = {};
    GetClassNameW(upDown, className, 64);
    EXPECT_EQ(std::wstring(className), UPDOWN_CLASSW);
    int minimum = 0;
    int maximum = 0;
    SendMessageW(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&minimum),
                 reinterpret_cast<LPARAM>(&maximum));
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(maximum, 10);
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS32, 0, 0), 2);
    EXPECT_EQ(textOf(label1), L"Drop in the NOAA Mapgen format dat file");
    EXPECT_EQ(textOf(label2), L"1/2");
    EXPECT_EQ(textOf(label3), L"Coastline Extractor(NOAA)");
}

TEST_F(Win32WindowTest, ArrowsStepTheRatioWithoutWrapping) {
    for (int n = 3; n <= 10; ++n) {
        clickArrow(true);
        EXPECT_EQ(textOf(label2), L"1/" + std::to_wstring(n));
    }
    clickArrow(true);
    EXPECT_EQ(textOf(label2), L"1/10");
    for (int i = 0; i < 9; ++i) {
        clickArrow(false);
    }
    EXPECT_EQ(textOf(label2), L"1/2");
    EXPECT_EQ(form.RatioPosition(), 2);
}

TEST_F(Win32WindowTest, DropConvertsOnlyTheFirstFile) {
    TempDir dirs[3];
    std::vector<std::string> paths;
    for (TempDir& dir : dirs) {
        WriteFile(dir.file("east.dat"), kInput);
        paths.push_back(dir.file("east.dat"));
    }
    drop(form, paths);
    settle(form);
    EXPECT_EQ(ReadFile(dirs[0].file("coastline.dat")), kThinned);
    EXPECT_FALSE(std::filesystem::exists(dirs[1].file("coastline.dat")));
    EXPECT_FALSE(std::filesystem::exists(dirs[2].file("coastline.dat")));
    expectIdle();
}

// A GeoJSON document, known by its name or its first byte, is thinned at the window's ratio
// into the same document beside it.
TEST_F(Win32WindowTest, DropConvertsAGeoJsonDocumentBesideIt) {
    for (const char* name : ostrivel::testing::kDroppedDocumentNames) {
        TempDir dir;
        WriteFile(dir.file(name), ostrivel::testing::kDroppedDocument);
        drop(form, {dir.file(name)});
        settle(form);
        EXPECT_EQ(ReadFile(dir.file("coastline.geojson")),
                  ostrivel::testing::kDroppedDocumentAtHalf)
            << name;
        EXPECT_FALSE(std::filesystem::exists(dir.file("coastline.dat"))) << name;
        expectIdle();
    }
}

TEST_F(Win32WindowTest, ControlsAreOffDuringARunAndADropIsRefused) {
    TempDir dir;
    TempDir other;
    WriteFile(dir.file("east.dat"), kInput);
    WriteFile(other.file("west.dat"), kInput);
    form.setRefreshInterval(std::chrono::milliseconds(0));
    bool controlsOff = false;
    bool counting = false;
    form.probe = [&] {
        controlsOff = IsWindowEnabled(upDown) == 0 && IsWindowEnabled(label2) == 0 &&
                      IsWindowEnabled(label3) == 0;
        counting = !textOf(label1).empty() && iswdigit(textOf(label1)[0]) != 0;
        drop(form, {other.file("west.dat")});
        clickArrow(true);
    };
    drop(form, {dir.file("east.dat")});
    settle(form);
    EXPECT_TRUE(form.ran);
    EXPECT_TRUE(controlsOff);
    EXPECT_TRUE(counting);
    EXPECT_EQ(textOf(label2), L"1/2");
    EXPECT_FALSE(std::filesystem::exists(other.file("coastline.dat")));
    EXPECT_EQ(ReadFile(dir.file("coastline.dat")), kThinned);
    expectIdle();
}

TEST_F(Win32WindowTest, ClosingDuringARunWaitsForItsEnd) {
    TempDir dir;
    std::string input = "# -b\n";
    for (int i = 0; i < 1000; ++i) {
        input += "1\t2\n";
    }
    WriteFile(dir.file("east.dat"), input);
    form.setRefreshInterval(std::chrono::milliseconds(0));
    bool stayedOpen = false;
    form.probe = [&] {
        SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
        stayedOpen = IsWindow(form.Handle()) != 0;
    };
    drop(form, {dir.file("east.dat")});
    EXPECT_TRUE(pumpUntil([this] { return IsWindow(form.Handle()) == 0; }));
    EXPECT_TRUE(form.ran);
    EXPECT_TRUE(stayedOpen);
    // The run went to its end: the header, the first point, 499 samples and the last point.
    EXPECT_EQ(ReadFile(dir.file("coastline.dat")).size(), std::size_t{6 + 501 * 5});
}

TEST_F(Win32WindowTest, BadNumberShowsTheApplicationsErrorBox) {
    TempDir dir;
    WriteFile(dir.file("east.dat"), "# -b\n1\t2\n3\t4,5\n6\t7\n");
    BoxCloser closer(form);
    drop(form, {dir.file("east.dat")});
    settle(form);
    ASSERT_TRUE(closer.seen.has_value());
    EXPECT_EQ(closer.seen->caption, L"Ostrivel");
    EXPECT_EQ(closer.seen->text,
              L"'4,5' \x306F\x6D6E\x52D5\x5C0F\x6570\x70B9\x6570\x3067\x306F"
              L"\x3042\x308A\x307E\x305B\x3093.");
    EXPECT_EQ(closer.seen->owner, form.Handle());
    // Nothing of a run that stopped at a bad number is kept.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "coastline.dat"));
    expectIdle();
}

// A document's error names its place, which a document of one line needs its column and
// feature for.
TEST_F(Win32WindowTest, ABadDocumentShowsItsPlaceInTheApplicationsErrorBox) {
    TempDir dir;
    WriteFile(dir.file("coast.geojson"), ostrivel::testing::kBadDroppedDocument);
    BoxCloser closer(form);
    drop(form, {dir.file("coast.geojson")});
    settle(form);
    ASSERT_TRUE(closer.seen.has_value());
    EXPECT_EQ(closer.seen->caption, L"Ostrivel");
    // After the folder, as the drop handle gave it.
    const std::wstring says =
        ostrivel::WideFromMixedText("coast.geojson" + ostrivel::testing::kBadDroppedDocumentSays);
    EXPECT_NE(closer.seen->text.find(says), std::wstring::npos) << closer.seen->text.size();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "coastline.geojson"));
    expectIdle();
}

// A file named in UTF-8 inside the test's folder, written or read by its wide name.
std::string named(const TempDir& dir, const std::string& name) {
    return dir.path().string() + "\\" + name;
}

void writeNamed(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(ostrivel::testing::WriteNamedFile(path, bytes)) << path;
}

std::string readNamed(const std::string& path) {
    return ostrivel::testing::ReadNamedFile(path);
}

// Whatever the ANSI code page, a dropped name reaches its own file, and coastline.dat its
// folder: Japanese with a backslash's byte in its ANSI form, Korean (in no Japanese or Western
// code page), and Łódź.dat beside Lódz.dat, which an ANSI name would have read instead.
TEST_F(Win32WindowTest, ConvertsTheDroppedFileWhateverItsName) {
    const std::vector<std::string> names = {
        "caf\xC3\xA9\\east.dat",
        "\xE8\xA1\xA8\\\xE8\xA1\xA8.dat",
        "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88\\\xED\x95\x9C\xEA\xB8\x80.dat",
        "caf\xC3\xA9\\\xC5\x81\xC3\xB3"
        "d\xC5\xBA.dat",
    };
    for (const std::string& name : names) {
        TempDir dir;
        const std::string folder = named(dir, name.substr(0, name.find('\\')));
        ASSERT_NE(CreateDirectoryW(ostrivel::NativePath(folder).c_str(), nullptr), 0) << name;
        writeNamed(named(dir, name), kInput);
        // What the ANSI call would have made of Łódź.dat: another file, another coastline.
        writeNamed(folder +
                       "\\L\xC3\xB3"
                       "dz.dat",
                   "# -b\n1\t2\n");
        drop(form, {named(dir, name)});
        settle(form);
        EXPECT_EQ(readNamed(folder + "\\coastline.dat"), kThinned) << name;
        expectIdle();
    }
}

TEST_F(Win32WindowTest, FileErrorsShowTheWindowsErrorBoxDuringTheRun) {
    struct Case {
        std::string name;
        std::wstring text;  // after the folder
    };
    for (const Case& c : {Case{"coastline.dat", L"Same File Name"},
                          Case{"missing.dat", L"missing.dat\": No such file or directory"}}) {
        TempDir dir;
        WriteFile(dir.file("coastline.dat"), kInput);
        BoxCloser closer(form);
        drop(form, {dir.file(c.name)});
        settle(form);
        ASSERT_TRUE(closer.seen.has_value()) << c.name;
        EXPECT_EQ(closer.seen->caption, L"\x30A8\x30E9\x30FC");  // エラー
        EXPECT_NE(closer.seen->text.find(c.text), std::wstring::npos) << c.name;
        EXPECT_EQ(closer.seen->owner, form.Handle());
        EXPECT_TRUE(closer.seen->duringTheRun);
        EXPECT_EQ(ReadFile(dir.file("coastline.dat")), kInput);
        expectIdle();
    }
}

TEST_F(Win32WindowTest, TheArrowsHaveTheKeyboardAgainAfterARun) {
    SetForegroundWindow(form.Handle());
    SetActiveWindow(form.Handle());
    if (GetActiveWindow() != form.Handle()) {
        GTEST_SKIP() << "the window cannot be made active here";
    }
    TempDir dir;
    WriteFile(dir.file("east.dat"), kInput);
    drop(form, {dir.file("east.dat")});
    settle(form);
    EXPECT_EQ(GetFocus(), upDown);
}

}  // namespace

#include "Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <clocale>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Application.h"
#include "form/form_design.h"
#include "form/form_texts.h"
#include "form/ratio_caption.h"
#include "platform/decimal_separator.h"
#include "platform/wide_text.h"
#include "thinning/thinning_ratio.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
// A task posted from the run's thread; lParam owns a std::function<void()>.
constexpr UINT kTaskMessage = WM_APP + 1;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// The shell delivers dropped files only to a window that asks for them.
constexpr DWORD kExtendedStyle = WS_EX_ACCEPTFILES;

namespace design = ostrivel::design;

std::wstring wide(const std::string& text) {
    return ostrivel::WideFromMixedText(text);
}

// The designed font (Tahoma), `pixels` high from the top of its accents to the bottom of its
// descenders, as its negative height asks.
HFONT designedFont(int pixels, bool underline) {
    return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, underline ? TRUE : FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, wide(design::kFontFamily).c_str());
}

void registerClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);  // a second window of the class finds it registered
}

int textWidth(HWND control, HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return extent.cx;
}

int screenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

TForm1::TForm1(char decimalSeparator)
    : shownPosition_(ostrivel::kDefaultRatio), behaviour_(*this, *this, decimalSeparator) {}

TForm1::~TForm1() {
    if (Form1 != nullptr) {
        SetWindowLongPtrW(Form1, GWLP_USERDATA, 0);
        DestroyWindow(Form1);
    }
    for (HFONT font : {formFont_, labelFont_, linkFont_, promptFont_}) {
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
}

void TForm1::Create(HINSTANCE instance) {
    registerClass(instance, WindowProc);
    dpi_ = screenDpi();
    RECT frame{0, 0, scaled(design::kClientWidth), scaled(design::kClientHeight)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExtendedStyle);
    Form1 = CreateWindowExW(kExtendedStyle, kWindowClass, wide(ostrivel::kWindowCaption).c_str(),
                            kStyle, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                            nullptr, nullptr, instance, this);
    if (Form1 == nullptr) {
        throw std::runtime_error("Cannot create the window");
    }
    createControls();
}

HWND TForm1::createLabel(const char* text, DWORD style, const ostrivel::design::Place& place,
                         HFONT font) {
    const HWND label =
        CreateWindowExW(0, L"STATIC", wide(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                        scaled(place.left), scaled(place.top), scaled(place.width),
                        scaled(place.height), Form1, nullptr, nullptr, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

void TForm1::createControls() {
    formFont_ = designedFont(scaled(design::kFormFontPixels), false);
    labelFont_ = designedFont(scaled(design::kLabelFontPixels), false);
    linkFont_ = designedFont(scaled(design::kLabelFontPixels), true);
    SendMessageW(Form1, WM_SETFONT, reinterpret_cast<WPARAM>(formFont_), FALSE);

    // First in tab order: the only control that takes the keyboard.
    UpDown1 = CreateWindowExW(
        0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | UDS_ARROWKEYS,
        scaled(design::kUpDown1.left), scaled(design::kUpDown1.top), scaled(design::kUpDown1.width),
        scaled(design::kUpDown1.height), Form1, nullptr, nullptr, nullptr);
    // The control gives itself a fixed default width as it is created; the designed one is
    // scaled with the rest, or at 150 % the arrows would stay at their 100 % width.
    SetWindowPos(UpDown1, nullptr, 0, 0, scaled(design::kUpDown1.width),
                 scaled(design::kUpDown1.height), SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(UpDown1, UDM_SETRANGE32, ostrivel::kMinRatio, ostrivel::kMaxRatio);
    SendMessageW(UpDown1, UDM_SETPOS32, 0, ostrivel::kDefaultRatio);

    Label1 =
        createLabel(ostrivel::kPrompt, SS_CENTER | SS_CENTERIMAGE, design::kLabel1, labelFont_);
    fitPromptToWidth();
    Label2 = createLabel(ostrivel::RatioCaption(ostrivel::kDefaultRatio).c_str(), SS_CENTER,
                         design::kLabel2, labelFont_);
    // SS_NOTIFY: clicks on the text come back as STN_CLICKED.
    Label3 = createLabel(ostrivel::kLinkCaption, SS_LEFT | SS_NOTIFY, design::kLabel3, linkFont_);
    placeLink();
    SetFocus(UpDown1);
}

// The window was laid out for Tahoma; a wider stand-in would cut the prompt off at both ends, so
// its size comes down until the text fits.
void TForm1::fitPromptToWidth() {
    const std::wstring prompt = wide(ostrivel::kPrompt);
    const int width = scaled(design::kLabel1.width);
    int pixels = design::kLabelFontPixels;
    for (; pixels > design::kFormFontPixels; --pixels) {
        const HFONT candidate = designedFont(scaled(pixels), false);
        const bool fits = textWidth(Label1, candidate, prompt) <= width;
        DeleteObject(candidate);
        if (fits) {
            break;
        }
    }
    promptFont_ = designedFont(scaled(pixels), false);
    SendMessageW(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(promptFont_), FALSE);
}

// Sized to its text, so the clickable area is the text itself; centred as the prompt is when
// the font is wider than the designed one.
void TForm1::placeLink() {
    const int width = textWidth(Label3, linkFont_, wide(ostrivel::kLinkCaption));
    const int designedWidth = scaled(design::kLabel3.width);
    const int left = width > designedWidth ? (scaled(design::kClientWidth) - width) / 2
                                           : scaled(design::kLabel3.left);
    MoveWindow(Label3, left, scaled(design::kLabel3.top), width, scaled(design::kLabel3.height),
               FALSE);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (form->Form1 == nullptr) {
        form->Form1 = window;
    }
    // Every error that escapes a handler goes to the application's display; the program goes on.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ShowApplicationError(window, error.what());
    } catch (...) {
        ShowApplicationError(window, "");
    }
    return 0;
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DROPFILES:
            WMDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lParam) == UpDown1) {
                arrowsMoved();
            }
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == Label3 && HIWORD(wParam) == STN_CLICKED) {
                Label3Click();
            }
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == Label3 && IsWindowEnabled(Label3) != 0) {
                SetCursor(LoadCursorA(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_CTLCOLORSTATIC:
            return ColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case kTaskMessage: {
            const std::unique_ptr<std::function<void()>> task(
                reinterpret_cast<std::function<void()>*>(lParam));
            (*task)();
            return 0;
        }
        case WM_SETTINGCHANGE:
            // The decimal symbol is read again whenever the user's regional settings change.
            if (lParam != 0 && lstrcmpW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0) {
                std::setlocale(LC_ALL, "");
                behaviour_.SetDecimalSeparator(ostrivel::LocaleDecimalSeparator());
            }
            break;
        case WM_CLOSE:
            // A run goes on to its end; the window closes after it.
            if (behaviour_.RequestClose()) {
                DestroyWindow(Form1);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

// The labels are drawn on the form's colour; the link in blue, greyed while it is off.
LRESULT TForm1::ColourStatic(HDC dc, HWND control) {
    SetBkMode(dc, TRANSPARENT);
    if (control == Label3) {
        SetTextColor(dc,
                     IsWindowEnabled(Label3) != 0 ? RGB(0, 0, 255) : GetSysColor(COLOR_GRAYTEXT));
    } else if (IsWindowEnabled(control) == 0) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void TForm1::WMDropFiles(HDROP drop) {
    DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);  // how many: only the first is taken
    // A path longer than a fixed buffer would be cut and could name another file; the wide
    // name is the file's own, where an ANSI one can name another file or none.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, 0, path.data(), length + 1);
    path.resize(length);
    DragFinish(drop);
    behaviour_.StartRun(ostrivel::Utf8FromWide(path));
}

// The control reports a scroll for every click, a change of position or not; the click
// handler is called only for a change, with the arrow that made it.
void TForm1::arrowsMoved() {
    const int position = RatioPosition();
    if (position == shownPosition_) {
        return;  // an arrow at its end: nothing changed
    }
    const auto button =
        position > shownPosition_ ? ostrivel::UpDownButton::Up : ostrivel::UpDownButton::Down;
    shownPosition_ = position;
    UpDown1Click(button);
}

void TForm1::UpDown1Click(ostrivel::UpDownButton /*button*/) {
    SetWindowTextW(Label2, wide(ostrivel::RatioCaption(RatioPosition())).c_str());
}

void TForm1::Label3Click() {
    // Not looked at: without a browser nothing happens, as the user sees.
    ShellExecuteW(Form1, nullptr, wide(ostrivel::kCoastlinePageUrl).c_str(), nullptr, nullptr,
                  SW_SHOW);
}

void TForm1::SetControlsEnabled(bool enabled) {
    for (HWND control : {UpDown1, Label2, Label3}) {
        EnableWindow(control, enabled ? TRUE : FALSE);
    }
    InvalidateRect(Label3, nullptr, TRUE);
    // Greyed, the arrows lost the keyboard; Up and Down must work again after a run.
    if (enabled && GetActiveWindow() == Form1) {
        SetFocus(UpDown1);
    }
}

void TForm1::ShowProgress(std::uint64_t lineCount) {
    SetWindowTextW(Label1, std::to_wstring(lineCount).c_str());
}

void TForm1::ShowPrompt() {
    SetWindowTextW(Label1, wide(ostrivel::kPrompt).c_str());
}

void TForm1::ShowError(const std::string& text) {
    MessageBoxW(Form1, wide(text).c_str(), wide(ostrivel::kErrorCaption).c_str(),
                MB_OK | MB_ICONERROR);
}

int TForm1::RatioPosition() {
    return static_cast<int>(SendMessageW(UpDown1, UDM_GETPOS32, 0, 0));
}

void TForm1::CloseWindow() {
    PostMessageW(Form1, WM_CLOSE, 0, 0);
}

void TForm1::Post(std::function<void()> task) {
    auto* posted = new std::function<void()>(std::move(task));
    if (Form1 == nullptr ||
        PostMessageW(Form1, kTaskMessage, 0, reinterpret_cast<LPARAM>(posted)) == 0) {
        delete posted;  // the window is gone: the task is dropped
    }
}

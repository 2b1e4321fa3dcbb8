#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "form/form_behaviour.h"
#include "form/form_design.h"
#include "form/form_window.h"
#include "form/window_thread.h"

// The main window on Windows: the designed panel as a window class of ours with its controls as
// child windows. Dropped files come as WM_DROPFILES; the run goes on a thread of its own through
// the same form behaviour as the Qt window, its view calls reaching this window as posted
// messages.
class TForm1 : public ostrivel::FormWindow, public ostrivel::WindowThread {
public:
    explicit TForm1(char decimalSeparator);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Creates the window from its designed settings, hidden; throws when it cannot.
    void Create(HINSTANCE instance);
    HWND Handle() const { return Form1; }
    bool converting() const { return behaviour_.Converting(); }
    void setRefreshInterval(std::chrono::milliseconds interval) {
        behaviour_.SetProgressInterval(interval);
    }

    // The drop handler: converts the first dropped file in the background; a drop during a run
    // is refused. The drop handle is released once the path is copied.
    void WMDropFiles(HDROP drop);

    void SetControlsEnabled(bool enabled) override;
    void ShowProgress(std::uint64_t lineCount) override;
    void ShowPrompt() override;
    void ShowError(const std::string& text) override;
    int RatioPosition() override;
    void CloseWindow() override;
    void Post(std::function<void()> task) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ColourStatic(HDC dc, HWND control);
    void createControls();
    HWND createLabel(const char* text, DWORD style, const ostrivel::design::Place& place,
                     HFONT font);
    void fitPromptToWidth();
    void placeLink();
    int scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }

    void arrowsMoved();
    // The arrows moved: Label2 shows the new ratio.
    void UpDown1Click(ostrivel::UpDownButton button);
    // The link opens NOAA's page in the browser.
    void Label3Click();

    HWND Form1 = nullptr;
    HWND Label1 = nullptr;   // the prompt, and the line count during a run
    HWND Label2 = nullptr;   // the ratio "1/N"
    HWND Label3 = nullptr;   // the link
    HWND UpDown1 = nullptr;  // the ratio's arrows
    HFONT formFont_ = nullptr;
    HFONT labelFont_ = nullptr;
    HFONT linkFont_ = nullptr;
    HFONT promptFont_ = nullptr;
    int dpi_ = 96;
    int shownPosition_;
    ostrivel::FormBehaviour behaviour_;
};

#pragma once

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "UpDown.h"
#include "form/form_behaviour.h"
#include "form/form_window.h"
#include "form/window_thread.h"

class QLabel;
class QMimeData;

// The main window: a small fixed panel that takes a dropped coastline file and converts it to
// coastline.dat beside it, with the ratio selector "1/N", a prompt that counts lines during a
// run, and a link to NOAA's coastline page. The run goes on a thread of its own; the window
// carries out its view calls here, on the window's thread.
class TForm1 : public QWidget, public ostrivel::FormWindow, public ostrivel::WindowThread {
    Q_OBJECT

public:
    explicit TForm1(char decimalSeparator, QWidget* parent = nullptr);

    // The drop handler: converts the file at `path` (the file system's bytes) in the
    // background. A drop arriving during a run is ignored: two runs never go at once.
    void WMDropFiles(const std::string& path);
    bool converting() const { return behaviour_.Converting(); }

    // How often at most the line count is redrawn during a run.
    void setRefreshInterval(std::chrono::milliseconds interval) {
        behaviour_.SetProgressInterval(interval);
    }

    void SetControlsEnabled(bool enabled) override;
    void ShowProgress(std::uint64_t lineCount) override;
    void ShowPrompt() override;
    void ShowError(const std::string& text) override;
    int RatioPosition() override;
    void CloseWindow() override;
    void Post(std::function<void()> task) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The arrows moved: Label2 shows the new ratio.
    void UpDown1Click(UpDown::Button button);
    // The link opens NOAA's page in the browser.
    void Label3Click();

private:
    void createControls();
    void placeLink();
    bool acceptsDrop(const QMimeData* dropped) const;

    QLabel* Label1 = nullptr;   // the prompt, and the line count during a run
    QLabel* Label2 = nullptr;   // the ratio "1/N"
    QLabel* Label3 = nullptr;   // the link
    UpDown* UpDown1 = nullptr;  // the ratio's arrows

    ostrivel::FormBehaviour behaviour_;
};

// The dropped files among `data`, as the file system's bytes: the URL's own percent-encoded
// bytes, so a name that is no valid UTF-8 still names its file.
std::vector<std::string> DroppedFiles(const QMimeData* data);

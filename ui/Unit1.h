#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <string>

#include "UpDown.h"
#include "conversion/conversion_view.h"

class QLabel;
class QMimeData;

// The main window: a small fixed panel that takes a dropped coastline file and converts it to
// coastline.dat beside it, with the ratio selector "1/N", a prompt that counts lines during a
// run, and a link to NOAA's coastline page. It is the conversion run's view.
class TForm1 : public QWidget, public ostrivel::ConversionView {
    Q_OBJECT

public:
    explicit TForm1(char decimalSeparator, QWidget* parent = nullptr);

    // Converts the file at `path` (the file system's bytes). A drop arriving during a run is
    // ignored: two runs are never under way at once.
    void WMDropFiles(const std::string& path);
    bool converting() const { return converting_; }

    // How long the window may go without repainting during a run.
    void setRefreshInterval(std::chrono::milliseconds interval) { refreshInterval_ = interval; }

    void SetControlsEnabled(bool enabled) override;
    void ShowProgress(std::uint64_t lineCount) override;
    void ShowPrompt() override;
    void ShowError(const std::string& text) override;
    int RatioPosition() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void UpDown1Click(UpDown::Button button);
    void Label3Click();

private:
    void createControls();
    bool acceptsDrop(const QMimeData* dropped) const;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    UpDown* UpDown1 = nullptr;

    char decimalSeparator_;
    bool converting_ = false;
    bool closeRequested_ = false;
    std::chrono::milliseconds refreshInterval_{40};
    QElapsedTimer sinceRefresh_;
};

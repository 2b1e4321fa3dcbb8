// Converts one file through the real window, as a drop would, and prints the seconds it took.
// usage: QT_QPA_PLATFORM=offscreen window_bench FILE
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "Application.h"
#include "Unit1.h"
#include "platform/decimal_separator.h"

int main(int argc, char** argv) {
    Application application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_bench FILE\n");
        return 2;
    }
    TForm1 form(ostrivel::LocaleDecimalSeparator());
    form.show();
    QElapsedTimer clock;
    clock.start();
    form.WMDropFiles(argv[1]);
    while (form.converting()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::printf("%.3f\n", static_cast<double>(clock.nsecsElapsed()) / 1e9);
    return 0;
}

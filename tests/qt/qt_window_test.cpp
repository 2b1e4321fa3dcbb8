// The window as a user meets it, on Qt's offscreen platform: the real widgets, real files.
#include <sys/stat.h>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFile>
#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "Application.h"
#include "Unit1.h"
#include "dropped_document.h"
#include "form/form_texts.h"
#include "probed_form.h"
#include "temp_dir.h"
#include "version.h"

using ostrivel::testing::ReadFile;
using ostrivel::testing::TempDir;
using ostrivel::testing::WriteFile;

namespace {

// Five points under one segment header, with LF line ends; the output has CRLF. At the starting
// ratio of 1/2 the header, the first point, the fourth and the last are kept, which is kThinned.
const std::string kInput =
    "# -b\n-70.1\t41.1\n-70.2\t41.2\n-70.3\t41.3\n-70.4\t41.4\n-70.5\t41.5\n";
const std::string kThinned = "# -b\r\n-70.1\t41.1\r\n-70.4\t41.4\r\n-70.5\t41.5\r\n";

// Whether every character of `text` has a glyph in `font` or in a font Qt falls back on, so
// none is drawn as an empty box (as Japanese is on a system without a CJK font).
bool hasEveryGlyph(const QString& text, const QFont& font) {
    // The glyphs are known only once the text is laid out between beginLayout and endLayout. Glyph
    // index 0 is a font's missing-glyph box, so one 0 in a run means a character that no font
    // could draw. An empty text has no runs and passes.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::none_of(runs.begin(), runs.end(),
                        [](const QGlyphRun& run) { return run.glyphIndexes().contains(0); });
}

// What a modal message box showed before it was closed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QWidget* owner = nullptr;
    bool everyGlyph = false;  // of the title and the text, in the box's font
};

// Waits for the next modal message box, writes down what it shows and presses its OK button.
class BoxCloser : public QObject {
public:
    // `whileShown` looks at the window while the box is up.
    explicit BoxCloser(std::function<void()> whileShown = {}) : whileShown_(std::move(whileShown)) {
        // A modal box runs an event loop of its own inside the call that shows it, so the test
        // cannot go on until the box is closed. A timer still fires in that loop, which is how
        // look() gets to answer the box. The closer must therefore exist before the drop that
        // brings the box up.
        connect(&poll_, &QTimer::timeout, this, &BoxCloser::look);
        poll_.start(5);
    }
    // Empty until a box has been answered, so a test checks has_value() before it reads the rest.
    std::optional<SeenBox> seen;

private:
    void look() {
        // Null while no modal widget is up, and also when the modal widget is not a message box;
        // the timer then tries again 5 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Everything is copied before the click, since the box may be gone once it is closed.
        SeenBox shown{
            box->windowTitle(),  box->text(),
            box->icon(),         {},
            box->parentWidget(), hasEveryGlyph(box->windowTitle() + box->text(), box->font())};
        // Runs with the box still open, so it sees the window in the state the user would see
        // behind the box.
        if (whileShown_) {
            whileShown_();
        }
        for (QAbstractButton* button : box->buttons()) {
            // The '&' that marks a keyboard shortcut is no part of what the user reads, and a
            // platform style may add one.
            shown.buttons << button->text().remove('&');
        }
        seen = shown;
        // Stopped before the click, so one closer answers one box; a second box would need a
        // closer of its own.
        poll_.stop();
        // The box must have an OK button, as button() gives null for one it lacks.
        box->button(QMessageBox::Ok)->click();
    }
    std::function<void()> whileShown_;
    QTimer poll_;
};

// Catches the addresses the window asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must be a slot: QDesktopServices::setUrlHandler is given the name "open" and finds the
    // method through the meta-object.
    void open(const QUrl& url) { urls << url; }
};

using ProbedForm = ostrivel::testing::ProbedForm<TForm1>;

// A file URL as a file manager sends it: the name's bytes percent-encoded.
QUrl fileUrl(const std::string& path) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

// The caller owns the result.
QMimeData* filesData(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

QList<QUrl> fileUrls(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) {
        // encodeName gives the bytes the file system uses for the name, which fileUrl then
        // encodes.
        urls << fileUrl(QFile::encodeName(path).toStdString());
    }
    return urls;
}

// Sends only the enter event, with no drop after it, so asking does not start a conversion.
bool urlsDragEnterAccepted(TForm1& form, const QList<QUrl>& urls) {
    // The event keeps a bare pointer to the data, so the data is declared first and outlives it.
    std::unique_ptr<QMimeData> data(filesData(urls));
    QDragEnterEvent event(QPoint(100, 60), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    // sendEvent delivers at once and returns after the window has handled the event, so the answer
    // can be read on the next line.
    QCoreApplication::sendEvent(&form, &event);
    return event.isAccepted();
}

bool dragEnterAccepted(TForm1& form, const QStringList& paths) {
    return urlsDragEnterAccepted(form, fileUrls(paths));
}

// Drags `urls` onto the window and drops them, as the file manager would; true when the drop
// was taken.
bool dropUrls(TForm1& form, const QList<QUrl>& urls) {
    // A widget that refuses the enter event is never sent the drop, so a refusal ends the drag
    // here too.
    if (!urlsDragEnterAccepted(form, urls)) {
        return false;
    }
    std::unique_ptr<QMimeData> data(filesData(urls));
    QDropEvent event(QPointF(100, 60), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &event);
    return event.isAccepted();
}

bool drop(TForm1& form, const QStringList& paths) {
    return dropUrls(form, fileUrls(paths));
}

// Lets a run go to its end, and any box it shows be answered.
void settle(const TForm1& form) {
    // qWaitFor keeps the event loop turning while it waits, up to 10 seconds. A failed QVERIFY in
    // a helper marks the test as failed but returns only from the helper; the test function goes
    // on to its own checks.
    QVERIFY(QTest::qWaitFor([&form] { return !form.converting(); }, 10000));
    // Time for what is still queued when the run ends; it covers several of BoxCloser's 5 ms
    // looks.
    QTest::qWait(20);
}

// Reads the bytes as UTF-8, so it cannot carry the names in convertsANameThatIsNoUtf8, which go
// through fileUrl instead.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it, so each
// test, and each data row, starts with a new window at the ratio 1/2. Most tests drop real files
// from a temporary directory, let settle() wait for the run, and then compare the file written
// beside the input and the state of the controls.
class QtWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProbedForm> form;
    QLabel* label(const char* name) { return form->findChild<QLabel*>(name); }
    UpDown* upDown() { return form->findChild<UpDown*>("UpDown1"); }
    void clickArrow(UpDown::Button button) {
        // The control is 26 pixels high, as showsTheDesignedWindow checks, so y = 4 falls in the
        // upper half and y = 20 in the lower.
        const QPoint where(upDown()->width() / 2, button == UpDown::Button::Up ? 4 : 20);
        QTest::mouseClick(upDown(), Qt::LeftButton, {}, where);
    }
    // The state before and after a run: the prompt is back in place of the line count and the
    // controls can be used.
    void expectIdle() {
        QCOMPARE(label("Label1")->text(), QString(ostrivel::kPrompt));
        QVERIFY(upDown()->isEnabled());
        QVERIFY(label("Label2")->isEnabled());
        QVERIFY(label("Label3")->isEnabled());
        QVERIFY(!form->converting());
    }

private slots:
    void init() {
        form = std::make_unique<ProbedForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void showsTheDesignedWindow() {
        QCOMPARE(form->windowTitle(), QString("Ostrivel ver." OSTRIVEL_VERSION));
        QCOMPARE(form->size(), QSize(290, 120));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(label("Label1")->geometry(), QRect(12, 19, 270, 18));
        QCOMPARE(label("Label1")->text(), QString("Drop in the NOAA Mapgen format dat file"));
        QCOMPARE(label("Label2")->geometry(), QRect(104, 56, 57, 26));
        QCOMPARE(label("Label2")->text(), QString("1/2"));
        QCOMPARE(upDown()->geometry(), QRect(163, 56, 17, 26));
        QCOMPARE(upDown()->minimum(), 2);
        QCOMPARE(upDown()->maximum(), 10);
        QCOMPARE(upDown()->position(), 2);
        QCOMPARE(form->focusWidget(), upDown());
        QLabel* link = label("Label3");
        QCOMPARE(link->text(), QString("Coastline Extractor(NOAA)"));
        // At its designed place, or centred when a stand-in font makes it wider than designed.
        QCOMPARE(link->y(), 94);
        if (link->width() <= 172) {
            QCOMPARE(link->x(), 64);
        } else {
            // The left and right margins may differ by one pixel when the space left over is odd:
            // a link 181 wide leaves 109, split into 54 and 55.
            QVERIFY(std::abs(link->x() - (290 - link->x() - link->width())) <= 1);
        }
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // No wider than its text, so a click beside the words does not land on the link.
        QCOMPARE(link->width(), link->sizeHint().width());
    }

    void arrowsStepTheRatioWithoutWrapping() {
        // Counts the steps that were taken, not the presses: a press at either end of the range
        // must not emit clicked.
        QSignalSpy handled(upDown(), &UpDown::clicked);
        for (int n = 3; n <= 10; ++n) {
            clickArrow(UpDown::Button::Up);
            QCOMPARE(label("Label2")->text(), "1/" + QString::number(n));
        }
        clickArrow(UpDown::Button::Up);
        QCOMPARE(label("Label2")->text(), QString("1/10"));
        // Eight steps lead from 2 to 10; the ninth press found the ratio at its maximum and added
        // nothing.
        QCOMPARE(handled.count(), 8);
        QTest::keyClick(upDown(), Qt::Key_Down);
        QCOMPARE(label("Label2")->text(), QString("1/9"));
        for (int i = 0; i < 7; ++i) {
            clickArrow(UpDown::Button::Down);
        }
        QCOMPARE(label("Label2")->text(), QString("1/2"));
        QTest::keyClick(upDown(), Qt::Key_Down);
        QCOMPARE(label("Label2")->text(), QString("1/2"));
        // The key's step to 9 and seven clicks down to 2 make 8 more, 16 in all; the last key
        // press, at the minimum, is not counted.
        QCOMPARE(handled.count(), 16);
        QCOMPARE(form->RatioPosition(), 2);
    }

    void dropConvertsOnlyTheFirstFile() {
        // Each output goes beside its input under the same name, so each file needs its own
        // directory to show which ones were converted.
        TempDir dirs[3];
        QStringList paths;
        for (TempDir& dir : dirs) {
            WriteFile(dir.file("east.dat"), kInput);
            paths << q(dir.file("east.dat"));
        }
        QVERIFY(drop(*form, paths));
        settle(*form);
        QCOMPARE(q(ReadFile(dirs[0].file("coastline.dat"))), q(kThinned));
        QVERIFY(!std::filesystem::exists(dirs[1].file("coastline.dat")));
        QVERIFY(!std::filesystem::exists(dirs[2].file("coastline.dat")));
        expectIdle();
    }

    // A GeoJSON document, known by its name or its first byte, is thinned at the window's ratio
    // into the same document beside it.
    void dropConvertsAGeoJsonDocumentBesideIt() {
        for (const char* name : ostrivel::testing::kDroppedDocumentNames) {
            // A new directory for each name, so an output from the pass before cannot satisfy the
            // check.
            TempDir dir;
            WriteFile(dir.file(name), ostrivel::testing::kDroppedDocument);
            QVERIFY(drop(*form, {q(dir.file(name))}));
            settle(*form);
            QCOMPARE(q(ReadFile(dir.file("coastline.geojson"))),
                     q(ostrivel::testing::kDroppedDocumentAtHalf));
            // Its absence shows that the document was not also taken for the plain point format.
            QVERIFY(!std::filesystem::exists(dir.file("coastline.dat")));
            expectIdle();
        }
    }

    void refusesDataWithoutALocalFile() {
        // An empty list of URLs, as opposed to the data below, which has text and no URLs.
        QVERIFY(!dragEnterAccepted(*form, {}));
        std::unique_ptr<QMimeData> text(new QMimeData);
        text->setText("-70.1\t41.1");
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, text.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &event);
        QVERIFY(!event.isAccepted());
    }

    void controlsAreOffDuringARun() {
        TempDir dir;
        TempDir other;
        WriteFile(dir.file("east.dat"), kInput);
        WriteFile(other.file("west.dat"), kInput);
        // With no wait between refreshes the line count is shown even in a run of six lines, and
        // the probe hangs on that call. Should it not be shown, the check of form->ran fails, so
        // the flags below cannot be read as a result.
        form->setRefreshInterval(std::chrono::milliseconds(0));
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        // The probe only writes down what it sees; the checks follow once the run is over, in the
        // test function itself, where a failure ends the test.
        bool controlsOff = false;
        bool counting = false;
        bool secondDropRefused = false;
        form->probe = [&] {
            controlsOff = !upDown()->isEnabled() && !label("Label2")->isEnabled() &&
                          !label("Label3")->isEnabled();
            bool isNumber = false;
            // The label holds the bare line count during a run, where it otherwise holds the
            // prompt, so whether it parses as a number tells the two apart.
            label("Label1")->text().toULongLong(&isNumber);
            counting = isNumber;
            secondDropRefused = !drop(*form, {q(other.file("west.dat"))});
            // This click and the one on the link are meant to do nothing: afterwards the ratio
            // must still be 1/2 and the catcher empty.
            clickArrow(UpDown::Button::Up);
            QTest::mouseClick(label("Label3"), Qt::LeftButton);
        };
        QVERIFY(drop(*form, {q(dir.file("east.dat"))}));
        settle(*form);
        // Taken off before the checks, because a failing one returns at once and would leave the
        // handler pointing at a destroyed catcher.
        QDesktopServices::unsetUrlHandler("https");
        QVERIFY(form->ran);
        QVERIFY(controlsOff);
        QVERIFY(counting);
        QVERIFY(secondDropRefused);
        QCOMPARE(label("Label2")->text(), QString("1/2"));
        QVERIFY(catcher.urls.isEmpty());
        QVERIFY(!std::filesystem::exists(other.file("coastline.dat")));
        QCOMPARE(q(ReadFile(dir.file("coastline.dat"))), q(kThinned));
        expectIdle();
        // The file refused during the run is welcome after it.
        QVERIFY(dragEnterAccepted(*form, {q(other.file("west.dat"))}));
    }

    void closingDuringARunWaitsForItsEnd() {
        TempDir dir;
        // The points are all alike, so the size of the output gives their number. The header takes
        // 6 bytes with its CRLF and each point 5, which makes 6 + 501 * 5 = 2511 bytes for a whole
        // run; a run cut short by the close would leave fewer or no file.
        std::string input = "# -b\n";
        for (int i = 0; i < 1000; ++i) {
            input += "1\t2\n";
        }
        WriteFile(dir.file("east.dat"), input);
        form->setRefreshInterval(std::chrono::milliseconds(0));
        bool stayedOpen = false;
        form->probe = [&] {
            // The close request comes from inside the run; the window must still be visible right
            // after it and hidden by the time settle() returns.
            form->close();
            stayedOpen = form->isVisible();
        };
        drop(*form, {q(dir.file("east.dat"))});
        settle(*form);
        QVERIFY(form->ran);
        QVERIFY(stayedOpen);
        QVERIFY(!form->isVisible());
        // The run went to its end: the header, the first point, 499 samples and the last point.
        QCOMPARE(ReadFile(dir.file("coastline.dat")).size(), std::size_t{6 + 501 * 5});
    }

    void upAndDownWorkAgainAfterARun() {
        // QApplication::focusWidget() is null unless one of the program's windows is active, so
        // the window is made active first.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        TempDir dir;
        WriteFile(dir.file("east.dat"), kInput);
        QVERIFY(drop(*form, {q(dir.file("east.dat"))}));
        settle(*form);
        // A widget loses the keyboard focus when it is disabled, as the arrows are during a run,
        // so the focus has to be given back afterwards. The key below goes to whichever widget has
        // the focus, as a user's would.
        QCOMPARE(QApplication::focusWidget(), upDown());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(label("Label2")->text(), QString("1/3"));
    }

    void convertsANameThatIsNoUtf8() {
        TempDir dir;
        // Neither name is valid UTF-8: E9 opens a sequence that the '.' does not continue, and 95
        // is a continuation byte with nothing before it. The 5C after it is a backslash, which is
        // an ordinary byte in a file name here and must not be taken for a path separator.
        for (const std::string name : {"caf\xe9.dat", "\x95\x5c.dat"}) {
            // Both names share one output, so the first pass's file is removed to make the second
            // prove itself.
            std::filesystem::remove(dir.file("coastline.dat"));
            WriteFile(dir.file(name), kInput);
            QVERIFY(dropUrls(*form, {fileUrl(dir.file(name))}));
            settle(*form);
            QCOMPARE(q(ReadFile(dir.file("coastline.dat"))), q(kThinned));
        }
    }

    void badNumberShowsTheApplicationsErrorBox() {
        TempDir dir;
        // The third line's second field has a comma, while the window under test was made with '.'
        // as its separator. The point before it is good, so the run has already read something
        // when it stops.
        WriteFile(dir.file("east.dat"), "# -b\n1\t2\n3\t4,5\n6\t7\n");
        BoxCloser closer;
        drop(*form, {q(dir.file("east.dat"))});
        settle(*form);
        QVERIFY(closer.seen.has_value());
        QCOMPARE(closer.seen->title, QString("Ostrivel"));
        QCOMPARE(closer.seen->text, QString("'4,5' は浮動小数点数ではありません."));
        QVERIFY2(closer.seen->everyGlyph, "no font has the Japanese text (fonts-ipafont-gothic)");
        QCOMPARE(closer.seen->icon, QMessageBox::Critical);
        QCOMPARE(closer.seen->buttons, QStringList{"OK"});
        // Centred over the window even when the drop came while it was not active.
        QCOMPARE(closer.seen->owner, form.get());
        // Nothing of a run that stopped at a bad number is kept.
        QVERIFY(!std::filesystem::exists(dir.file("coastline.dat")));
        expectIdle();
        // The program goes on: the next drop converts.
        WriteFile(dir.file("west.dat"), kInput);
        // The closer stopped after its first box, so this drop must go through without one.
        drop(*form, {q(dir.file("west.dat"))});
        settle(*form);
        QCOMPARE(q(ReadFile(dir.file("coastline.dat"))), q(kThinned));
    }

    // A document's error names its place, which a document of one line needs its column and
    // feature for.
    void aBadDocumentShowsItsPlaceInTheApplicationsErrorBox() {
        TempDir dir;
        // The message starts with the document's full path, so the expected text is put together
        // from the temporary directory's name.
        WriteFile(dir.file("coast.geojson"), ostrivel::testing::kBadDroppedDocument);
        BoxCloser closer;
        drop(*form, {q(dir.file("coast.geojson"))});
        settle(*form);
        QVERIFY(closer.seen.has_value());
        QCOMPARE(closer.seen->title, QString("Ostrivel"));
        QCOMPARE(closer.seen->text,
                 q(dir.file("coast.geojson") + ostrivel::testing::kBadDroppedDocumentSays));
        QVERIFY(!std::filesystem::exists(dir.file("coastline.geojson")));
        expectIdle();
    }

    // Qt Test pairs this with the slot of the same name without _data and runs that once per row.
    // %1 stands for the temporary directory, which is not known until the row runs.
    void fileErrorsShowTheWindowsErrorBox_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("the output itself") << "coastline.dat"
                                           << "Same File Name";
        QTest::newRow("missing") << "missing.dat"
                                 << "Cannot open \"%1/missing.dat\": No such file or directory; "
                                    "\"%1/coastline.dat\" is left as it was";
        // Opening a FIFO to read normally blocks until a writer comes, and none does here, so the
        // row also shows that the run does not hang on one.
        QTest::newRow("a FIFO") << "pipe.dat"
                                << "Cannot read \"%1/pipe.dat\": Not a regular file; "
                                   "\"%1/coastline.dat\" is left as it was";
    }
    void fileErrorsShowTheWindowsErrorBox() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TempDir dir;
        // An output from before, which each of these failures must leave untouched. In the first
        // row it is also the file dropped.
        WriteFile(dir.file("coastline.dat"), kInput);
        mkfifo(dir.file("pipe.dat").c_str(), 0600);
        // The box is shown while the run waits for it: the window is still converting.
        bool duringTheRun = false;
        BoxCloser closer([&] { duringTheRun = form->converting() && !upDown()->isEnabled(); });
        drop(*form, {q(dir.file(name.toStdString()))});
        settle(*form);
        QVERIFY(closer.seen.has_value());
        QCOMPARE(closer.seen->title, QString("エラー"));
        QVERIFY2(closer.seen->everyGlyph, "no font has the Japanese text (fonts-ipafont-gothic)");
        // arg() puts the directory in place of each %1, however often it occurs, but warns when
        // there is none, so the text without one is compared as it is.
        QCOMPARE(closer.seen->text, text.contains("%1") ? text.arg(q(dir.path().string())) : text);
        QCOMPARE(closer.seen->icon, QMessageBox::Critical);
        QCOMPARE(closer.seen->buttons, QStringList{"OK"});
        QCOMPARE(closer.seen->owner, form.get());
        QVERIFY(duringTheRun);
        // Still the input's own bytes, LF line ends included, so nothing was written over it.
        QCOMPARE(q(ReadFile(dir.file("coastline.dat"))), q(kInput));
        expectIdle();
        // The program goes on: the next drop converts.
        TempDir elsewhere;
        WriteFile(elsewhere.file("west.dat"), kInput);
        QVERIFY(drop(*form, {q(elsewhere.file("west.dat"))}));
        settle(*form);
        QCOMPARE(q(ReadFile(elsewhere.file("coastline.dat"))), q(kThinned));
    }

    void linkOpensTheCoastlinePage() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QTest::mouseClick(label("Label3"), Qt::LeftButton);
        // Pressed on the link and released off it: no click, as for any button.
        QTest::mousePress(label("Label3"), Qt::LeftButton);
        // The widget that took the press also gets the release, here at a point outside it. Had
        // that counted as a click, the list below would hold two addresses.
        QTest::mouseRelease(label("Label3"), Qt::LeftButton, {}, QPoint(-10, -10));
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(
            catcher.urls,
            QList<QUrl>{QUrl("https://www.ncei.noaa.gov/products/shoreline-coastline-resources")});
    }

    void heldArrowRepeatsOnlyOverIt() {
        const QPoint up(upDown()->width() / 2, 4);
        const auto moveTo = [this](const QPoint& where) {
            // A move with the left button held: no button changes with this event, but the left
            // one is among those down. It is sent directly to the arrows, so it does not depend on
            // where the real pointer is.
            QMouseEvent move(QEvent::MouseMove, where, upDown()->mapToGlobal(where), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(upDown(), &move);
        };
        QTest::mousePress(upDown(), Qt::LeftButton, {}, up);
        // The press itself takes the first step, from 2 to 3, without waiting for the repeat.
        QCOMPARE(upDown()->position(), 3);
        // Above and to the right of a control 17 by 26 pixels, so over neither arrow.
        moveTo(QPoint(60, -40));
        QTest::qWait(800);
        QCOMPARE(upDown()->position(), 3);
        moveTo(up);
        // Back over the arrow with the button still down, the repeat goes on without a new press.
        QVERIFY(QTest::qWaitFor([this] { return upDown()->position() > 3; }, 2000));
        QTest::mouseRelease(upDown(), Qt::LeftButton, {}, up);
        // How many steps the repeat took depends on timing, so the position is noted at the
        // release rather than expected to be a fixed number.
        const int released = upDown()->position();
        QTest::qWait(300);
        QCOMPARE(upDown()->position(), released);
    }
};

int main(int argc, char** argv) {
    // Qt needs its application object before the first widget is made; init() makes the windows
    // later, inside qExec.
    Application application(argc, argv);
    application.setTitle(ostrivel::kApplicationTitle);
    QtWindowTest test;
    // The result is the number of failed tests, so the program ends with 0 only when they all
    // pass.
    return QTest::qExec(&test, argc, argv);
}

#include "qt_window_test.moc"

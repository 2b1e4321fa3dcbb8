#include "Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include "conversion/convert_file.h"
#include "settings.h"

namespace {

constexpr int kMinRatio = 2;
constexpr int kMaxRatio = 10;
constexpr int kFormFontPixels = 11;
constexpr int kLabelFontPixels = 15;
// Reading the clock on every line would cost more than the line; look every so many lines.
constexpr std::uint64_t kLinesBetweenClockReads = 256;

// Tahoma where it is installed, else the desktop's own sans-serif.
QFont formFont(int pixelSize) {
    QFont font = QFontDatabase::hasFamily("Tahoma")
                     ? QFont("Tahoma")
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(formFont(kLabelFontPixels));
    label->setGeometry(geometry);
    return label;
}

// The window was laid out for Tahoma; a wider stand-in would cut the prompt off at both ends, so
// its size comes down until the text fits.
void fitTextToWidth(QLabel* label) {
    QFont font = label->font();
    while (font.pixelSize() > kFormFontPixels &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
}

// The first local file among the dropped data, if any.
QString firstLocalFile(const QMimeData* data) {
    if (data != nullptr && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                return url.toLocalFile();
            }
        }
    }
    return {};
}

QString fromBytes(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TForm1::TForm1(char decimalSeparator, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      decimalSeparator_(decimalSeparator) {
    setObjectName("Form1");
    setWindowTitle(ostrivel::kWindowCaption);
    setFont(formFont(kFormFontPixels));
    setFixedSize(290, 120);
    move(0, 0);
    setAcceptDrops(true);
    createControls();
}

void TForm1::createControls() {
    UpDown1 = new UpDown(this);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setGeometry(163, 56, 17, 26);
    UpDown1->setRange(kMinRatio, kMaxRatio);
    UpDown1->setPosition(kMinRatio);
    connect(UpDown1, &UpDown::clicked, this, &TForm1::UpDown1Click);

    Label1 = makeLabel(this, "Label1", ostrivel::kPrompt, {12, 19, 270, 18});
    Label1->setAlignment(Qt::AlignCenter);
    fitTextToWidth(Label1);

    Label2 = makeLabel(this, "Label2", "1/2", {104, 56, 57, 26});
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label3 = makeLabel(this, "Label3", ostrivel::kLinkCaption, {64, 94, 172, 18});
    QFont linkFont = Label3->font();
    linkFont.setUnderline(true);
    Label3->setFont(linkFont);
    QPalette linkColours = Label3->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        linkColours.setColor(group, QPalette::WindowText, Qt::blue);
    }
    Label3->setPalette(linkColours);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->adjustSize();  // the clickable area is the text itself
    Label3->installEventFilter(this);

    setTabOrder(UpDown1, Label3);
    UpDown1->setFocus();
}

void TForm1::UpDown1Click(UpDown::Button /*button*/) {
    Label2->setText("1/" + QString::number(UpDown1->position()));
}

void TForm1::Label3Click() {
    QDesktopServices::openUrl(QUrl(ostrivel::kCoastlinePageUrl));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees clicks before the label does, so it checks for itself that the link is on.
    if (watched == Label3 && Label3->isEnabled() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label3Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::acceptsDrop(const QMimeData* dropped) const {
    return !converting_ && !firstLocalFile(dropped).isEmpty();
}

// An entering drag is answered as one that moves over the window.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsDrop(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    const std::string path = QFile::encodeName(firstLocalFile(event->mimeData())).toStdString();
    event->acceptProposedAction();
    // Converted once the drop is over, so the file manager is not held up meanwhile.
    QMetaObject::invokeMethod(
        this, [this, path] { WMDropFiles(path); }, Qt::QueuedConnection);
}

void TForm1::WMDropFiles(const std::string& path) {
    if (converting_) {
        return;
    }
    converting_ = true;
    const auto runEnded = qScopeGuard([this] {
        converting_ = false;
        if (closeRequested_) {
            QTimer::singleShot(0, this, &QWidget::close);
        }
    });
    ostrivel::ConversionRequest request;
    request.inputPath = path;
    request.decimalSeparator = decimalSeparator_;
    // A FIFO without a writer would block the window for good.
    request.inputKind = ostrivel::InputKind::RegularFileOnly;
    sinceRefresh_.start();
    ostrivel::ConvertFile(request, *this);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run goes on to its end; the window closes after it.
    if (converting_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::SetControlsEnabled(bool enabled) {
    UpDown1->setEnabled(enabled);
    Label2->setEnabled(enabled);
    Label3->setEnabled(enabled);
}

void TForm1::ShowProgress(std::uint64_t lineCount) {
    // Repaint and answer events every so often, not for each of millions of lines.
    const bool throttled = refreshInterval_.count() > 0;
    if (throttled && (lineCount % kLinesBetweenClockReads != 0 ||
                      sinceRefresh_.elapsed() < refreshInterval_.count())) {
        return;
    }
    Label1->setText(QString::number(lineCount));
    QCoreApplication::processEvents();
    sinceRefresh_.start();
}

void TForm1::ShowPrompt() {
    Label1->setText(ostrivel::kPrompt);
}

void TForm1::ShowError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, ostrivel::kErrorCaption, fromBytes(text),
                    QMessageBox::Ok, this);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

int TForm1::RatioPosition() {
    return UpDown1->position();
}

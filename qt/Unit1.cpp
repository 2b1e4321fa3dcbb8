#include "Unit1.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include "ErrorBox.h"
#include "form/form_design.h"
#include "form/form_texts.h"
#include "form/ratio_caption.h"
#include "shown_text.h"
#include "thinning/thinning_ratio.h"

namespace {

namespace design = ostrivel::design;

QRect designed(const design::Place& place) {
    return {place.left, place.top, place.width, place.height};
}

// The designed font (Tahoma) where it is installed, else the desktop's own sans-serif.
QFont designedFont(int pixelSize) {
    QFont font = QFontDatabase::hasFamily(design::kFontFamily)
                     ? QFont(design::kFontFamily)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(designedFont(design::kLabelFontPixels));
    label->setGeometry(geometry);
    return label;
}

// The window was laid out for Tahoma; a wider stand-in would cut the prompt off at both ends, so
// its size comes down until the text fits.
void fitPromptToWidth(QLabel* prompt) {
    QFont font = prompt->font();
    while (font.pixelSize() > design::kFormFontPixels &&
           QFontMetrics(font).horizontalAdvance(prompt->text()) > prompt->width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    prompt->setFont(font);
}

}  // namespace

std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
            paths.push_back(QByteArray::fromPercentEncoding(encoded).toStdString());
        }
    }
    return paths;
}

TForm1::TForm1(char decimalSeparator, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      behaviour_(*this, *this, decimalSeparator) {
    setObjectName("Form1");
    setWindowTitle(ostrivel::kWindowCaption);
    setFont(designedFont(design::kFormFontPixels));
    setFixedSize(design::kClientWidth, design::kClientHeight);
    move(0, 0);
    setAcceptDrops(true);
    createControls();
}

void TForm1::createControls() {
    UpDown1 = new UpDown(this);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setGeometry(designed(design::kUpDown1));
    UpDown1->setRange(ostrivel::kMinRatio, ostrivel::kMaxRatio);
    UpDown1->setPosition(ostrivel::kDefaultRatio);
    connect(UpDown1, &UpDown::clicked, this, &TForm1::UpDown1Click);

    Label1 = makeLabel(this, "Label1", ostrivel::kPrompt, designed(design::kLabel1));
    Label1->setAlignment(Qt::AlignCenter);
    fitPromptToWidth(Label1);

    Label2 = makeLabel(this, "Label2", fromBytes(ostrivel::RatioCaption(ostrivel::kDefaultRatio)),
                       designed(design::kLabel2));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label3 = makeLabel(this, "Label3", ostrivel::kLinkCaption, designed(design::kLabel3));
    QFont linkFont = Label3->font();
    linkFont.setUnderline(true);
    Label3->setFont(linkFont);
    QPalette linkColours = Label3->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        linkColours.setColor(group, QPalette::WindowText, Qt::blue);
    }
    Label3->setPalette(linkColours);
    Label3->setCursor(Qt::PointingHandCursor);
    placeLink();
    Label3->installEventFilter(this);

    setTabOrder(UpDown1, Label3);
    UpDown1->setFocus();
}

// The clickable area is the text itself. A stand-in font wider than Tahoma would push the
// link off-centre from its designed left edge, so then it is centred as the prompt is.
void TForm1::placeLink() {
    Label3->adjustSize();
    if (Label3->width() > design::kLabel3.width) {
        Label3->move((design::kClientWidth - Label3->width()) / 2, design::kLabel3.top);
    }
}

void TForm1::UpDown1Click(UpDown::Button /*button*/) {
    Label2->setText(fromBytes(ostrivel::RatioCaption(UpDown1->position())));
}

void TForm1::Label3Click() {
    QDesktopServices::openUrl(QUrl(ostrivel::kCoastlinePageUrl));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees clicks before the label does, so it checks for itself that the link is
    // on. As for any button, a click counts only when released over the link.
    if (watched == Label3 && Label3->isEnabled() && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton &&
            Label3->rect().contains(release->position().toPoint())) {
            Label3Click();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::acceptsDrop(const QMimeData* dropped) const {
    return !converting() &&
           ostrivel::FormBehaviour::FirstDroppedFile(DroppedFiles(dropped)).has_value();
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
    const std::optional<std::string> path =
        ostrivel::FormBehaviour::FirstDroppedFile(DroppedFiles(event->mimeData()));
    if (converting() || !path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    WMDropFiles(*path);
}

void TForm1::WMDropFiles(const std::string& path) {
    behaviour_.StartRun(path);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run goes on to its end; the window closes after it.
    if (!behaviour_.RequestClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::CloseWindow() {
    close();
}

void TForm1::Post(std::function<void()> task) {
    // Queued with the window as context: dropped if the window is gone first.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void TForm1::SetControlsEnabled(bool enabled) {
    UpDown1->setEnabled(enabled);
    Label2->setEnabled(enabled);
    Label3->setEnabled(enabled);
    // Greyed, the arrows lost the keyboard; Up and Down must work again after a run.
    if (enabled && isActiveWindow()) {
        UpDown1->setFocus();
    }
}

void TForm1::ShowProgress(std::uint64_t lineCount) {
    Label1->setText(QString::number(lineCount));
}

void TForm1::ShowPrompt() {
    Label1->setText(ostrivel::kPrompt);
}

void TForm1::ShowError(const std::string& text) {
    ShowErrorBox(this, ostrivel::kErrorCaption, fromBytes(text));
}

int TForm1::RatioPosition() {
    return UpDown1->position();
}

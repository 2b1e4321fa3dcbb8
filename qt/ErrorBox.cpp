#include "ErrorBox.h"

#include <QMessageBox>
#include <QShowEvent>

namespace {

// A critical box that places itself once its size is known, before it is mapped, so it never
// appears elsewhere first.
class CentredBox : public QMessageBox {
public:
    CentredBox(QWidget* owner, const QString& caption, const QString& text)
        : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner) {
        setDefaultButton(QMessageBox::Ok);
        setEscapeButton(QMessageBox::Ok);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sets the box's final size
        if (parentWidget() != nullptr && !event->spontaneous()) {
            centreOver(*parentWidget()->window());
        }
    }

private:
    // The box's frame is not drawn yet: one window manager frames both windows alike, so the
    // owner's frame margins stand for the box's. Placed by its client area, which is what a
    // window that is not mapped yet can be given.
    void centreOver(const QWidget& owner) {
        const QRect ownerFrame = owner.frameGeometry();
        const QPoint topLeftMargin = owner.geometry().topLeft() - ownerFrame.topLeft();
        const QSize frame = size() + (ownerFrame.size() - owner.size());
        const QPoint frameAt(ownerFrame.x() + (ownerFrame.width() - frame.width()) / 2,
                             ownerFrame.y() + (ownerFrame.height() - frame.height()) / 2);
        setGeometry(QRect(frameAt + topLeftMargin, size()));
    }
};

}  // namespace

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    CentredBox box(owner, caption, text);
    box.exec();
}

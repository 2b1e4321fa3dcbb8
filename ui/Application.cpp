/*
 * Turns an exception that escapes an event handler into a modal error box, so the event loop goes
 * on.
 */
#include "Application.h"

#include <QMessageBox>
#include <exception>

#include "error_text.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(error.what());
    } catch (...) {
        showError("");  // a thrown value that is no exception carries no message
    }
    // Reached only after a catch; reports the event as not handled.
    return false;
}

void Application::showError(const std::string& message) {
    // activeWindow() is null when no window has focus; the box then has no parent.
    QMessageBox box(QMessageBox::Critical, title_,
                    QString::fromStdString(ostrivel::WithFullStop(message)), QMessageBox::Ok,
                    activeWindow());
    box.exec();
}

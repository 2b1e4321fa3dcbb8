/*
 * Catches what an event handler throws and shows it in an error box, so the event loop runs on;
 * the event then counts as not handled.
 */
#include "Application.h"

#include <QWidget>
#include <exception>

#include "ErrorBox.h"
#include "form/error_text.h"
#include "shown_text.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(error.what());
    } catch (...) {
        showError("");  // a thrown value that is no exception carries no message
    }
    return false;
}

void Application::showError(const std::string& message) {
    // The QPointer turns null once the main window is destroyed; the active window then stands in.
    QWidget* owner = mainWindow_ != nullptr ? mainWindow_.data() : activeWindow();
    ShowErrorBox(owner, title_, fromBytes(ostrivel::WithFullStop(message)));
}

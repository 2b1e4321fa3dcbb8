#include "Application.h"

#include <QMessageBox>
#include <exception>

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
    QWidget* owner = mainWindow_ != nullptr ? mainWindow_.data() : activeWindow();
    QMessageBox box(QMessageBox::Critical, title_, fromBytes(ostrivel::WithFullStop(message)),
                    QMessageBox::Ok, owner);
    box.exec();
}

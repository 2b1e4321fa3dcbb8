#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <string>

// The application object. Its title captions the default error display, where every error that
// escapes an event handler is shown; the program then goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }
    // The window the error display is centred over, whether or not it is active.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The default error display: a modal critical box captioned with the title, the message
    // ending in a full stop where it has none.
    void showError(const std::string& message);

private:
    QString title_;
    QPointer<QWidget> mainWindow_;
};

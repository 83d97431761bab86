#pragma once

#include <QApplication>

// The application object the module creates when the host has none. Every
// exception that escapes an event handler ends in the application-wide
// handler instead of terminating the process.
class TAplicacao : public QApplication {
public:
    TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receptor, QEvent* evento) override;
};

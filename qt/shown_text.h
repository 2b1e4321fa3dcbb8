#pragma once

#include <QFile>
#include <QString>
#include <string>

// Texts from the core are bytes: file names as the file system holds them, in messages that are
// otherwise UTF-8. They are shown decoded as the file system's names are, the inverse of what
// turned a name into the bytes that were opened.
inline QString fromBytes(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

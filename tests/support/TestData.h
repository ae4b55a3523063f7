#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// Bytes of every value, the same for the same size on every run.
inline QByteArray randomData(int size) {
    QByteArray data(size, '\0');
    QRandomGenerator generator(size);
    for (char& c : data)
        c = char(generator.bounded(256));
    return data;
}

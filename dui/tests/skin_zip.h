#pragma once
// Skin archives for the kit's tests: PNG pictures drawn here, packed into a
// zip in memory.

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

namespace dui_test {

QByteArray PngBytes(const QSize& size, const QColor& color);
// A zip holding each (name, bytes) as an entry.
QByteArray MakeZip(const std::vector<std::pair<QString, QByteArray>>& entries);

}  // namespace dui_test

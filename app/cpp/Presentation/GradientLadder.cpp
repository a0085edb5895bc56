#include "Presentation/GradientLadder.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include <QJSEngine>
#include <QMetaType>

GradientLadder::GradientLadder(QObject* parent) : QObject(parent) {
    // A script can only call buildModel once the engine knows its result type; it then gets a
    // JavaScript array of colours.
    qRegisterMetaType<std::vector<QColor>>("std::vector<QColor>");
}

void GradientLadder::setBegin(const QColor& begin) {
    if (begin == begin_) {
        return;
    }
    begin_ = begin;
    Q_EMIT beginChanged(begin_);
}

void GradientLadder::setEnd(const QColor& end) {
    if (end == end_) {
        return;
    }
    end_ = end;
    Q_EMIT endChanged(end_);
}

QColor GradientLadder::interpolate(const QColor& begin, const QColor& end, double t) {
    const auto channel = [t](int from, int to) { return static_cast<int>(std::round((to - from) * t)) + from; };
    return QColor(channel(begin.red(), end.red()), channel(begin.green(), end.green()),
                  channel(begin.blue(), end.blue()), 255);
}

std::vector<QColor> GradientLadder::ladder(uint size) const {
    if (size < 2) {
        throw std::invalid_argument("Model size should be at least 2");
    }
    const double step = 1.0 / (size - 1);
    std::vector<QColor> colors;
    colors.reserve(size);
    for (uint i = 0; i < size; ++i) {
        colors.push_back(interpolate(begin_, end_, step * i));
    }
    return colors;
}

// A C++ exception must not unwind through the QML engine's frames; the engine's own error
// mechanism carries it to the script instead. Any exception is handled so, also a failed
// allocation for a huge size that a script passed.
std::vector<QColor> GradientLadder::buildModel(uint size) const {
    try {
        return ladder(size);
    } catch (const std::exception& error) {
        QJSEngine* engine = qjsEngine(this);
        if (engine == nullptr) {
            throw;
        }
        engine->throwError(QString::fromUtf8(error.what()));
        return {};
    }
}

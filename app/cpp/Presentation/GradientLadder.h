#pragma once

#include <vector>

#include <QColor>
#include <QObject>

// Hands QML a list of evenly spaced colours from `begin` to `end`, both included. GUI thread
// only.
class GradientLadder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor begin READ begin WRITE setBegin NOTIFY beginChanged)
    Q_PROPERTY(QColor end READ end WRITE setEnd NOTIFY endChanged)

public:
    explicit GradientLadder(QObject* parent = nullptr);

    QColor begin() const { return begin_; }
    void setBegin(const QColor& begin);
    QColor end() const { return end_; }
    void setEnd(const QColor& end);

    // `size` colours, fully opaque, the first `begin` and the last `end`. A size below 2 is
    // refused with std::invalid_argument "Model size should be at least 2". No exception leaves
    // this method into a QML engine: when the ladder belongs to one, the error is thrown to the
    // calling script as a JavaScript Error with the same message and an empty list is returned;
    // a ladder without an engine throws to its C++ caller.
    Q_INVOKABLE std::vector<QColor> buildModel(uint size) const;

    // Per channel (red, green, blue as 0 to 255): round((end - begin) * t) + begin, halves away
    // from zero; alpha is always 255.
    static QColor interpolate(const QColor& begin, const QColor& end, double t);

Q_SIGNALS:
    void beginChanged(const QColor& color);
    void endChanged(const QColor& color);

private:
    std::vector<QColor> ladder(uint size) const;

    QColor begin_{Qt::black};
    QColor end_{Qt::white};
};

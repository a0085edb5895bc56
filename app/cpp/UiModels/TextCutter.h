#pragma once

#include <QFont>
#include <QObject>
#include <QString>

#include <optional>

// Shortens a text for QML so that it fits a pixel width in a font: characters are dropped from the
// end until the rest fits, with no ellipsis. Nothing is output until a font has been set. GUI thread
// only.
class TextCutter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // The notify signal's name is what the screens already connect to.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textCanged)
    Q_PROPERTY(QString output READ output NOTIFY outputChanged)
    Q_PROPERTY(int widthLimit READ widthLimit WRITE setWidthLimit NOTIFY widthLimitChanged)

public:
    explicit TextCutter(QObject* parent = nullptr);

    // A default font while none has been set.
    QFont font() const;
    void setFont(const QFont& font);

    QString text() const { return text_; }
    void setText(const QString& text);

    int widthLimit() const { return widthLimit_; }
    // A limit below 1 still lets through what fits the font's widest character.
    void setWidthLimit(int widthLimit);

    QString output() const { return output_; }

Q_SIGNALS:
    void fontChanged(QFont font);
    void textCanged(QString text);
    void widthLimitChanged(int width);
    void outputChanged(QString text);

private:
    void recalculate();
    void setOutput(const QString& output);

    int widthLimit_ = 0;
    std::optional<QFont> font_;
    QString text_;
    QString output_;
};

#include "UiModels/TextCutter.h"

#include <QFontMetrics>

#include <algorithm>

TextCutter::TextCutter(QObject* parent) : QObject(parent) {}

QFont TextCutter::font() const {
    return font_.value_or(QFont());
}

void TextCutter::setFont(const QFont& font) {
    if (font_ && *font_ == font) {
        return;
    }
    font_ = font;
    Q_EMIT fontChanged(font);
    recalculate();
}

void TextCutter::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    Q_EMIT textCanged(text_);
    recalculate();
}

void TextCutter::setWidthLimit(int widthLimit) {
    if (widthLimit == widthLimit_) {
        return;
    }
    widthLimit_ = widthLimit;
    Q_EMIT widthLimitChanged(widthLimit_);
    recalculate();
}

void TextCutter::recalculate() {
    // Clearing first (and only then cutting to the widest character when a font is set) is what
    // the screens see: a collapsed field blanks before it shows its minimal text.
    if ((widthLimit_ < 1 || text_.isEmpty()) && !output_.isEmpty()) {
        setOutput(QString());
    }
    if (!font_) {
        return;
    }
    const QFontMetrics metrics(*font_);
    const int allowedWidth = std::max(metrics.maxWidth(), widthLimit_);
    QString candidate = text_;
    while (!candidate.isEmpty() && metrics.boundingRect(candidate).width() > allowedWidth) {
        // A character outside the basic plane is two UTF-16 units; dropping only one would leave
        // half a character that renders as a replacement glyph.
        const bool surrogatePair = candidate.size() >= 2 && candidate.at(candidate.size() - 1).isLowSurrogate() &&
                                   candidate.at(candidate.size() - 2).isHighSurrogate();
        candidate.chop(surrogatePair ? 2 : 1);
    }
    setOutput(candidate);
}

void TextCutter::setOutput(const QString& output) {
    if (output == output_) {
        return;
    }
    output_ = output;
    Q_EMIT outputChanged(output_);
}

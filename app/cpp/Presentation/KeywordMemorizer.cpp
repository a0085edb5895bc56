#include "Presentation/KeywordMemorizer.h"

#include "Constants/InlineConstants.h"

KeywordMemorizer::KeywordMemorizer(QObject* parent) : QObject(parent) {
    // Announced on every keyword change, also when the answer stays the same.
    connect(
        this, &KeywordMemorizer::keywordChanged, this, [this] { Q_EMIT memorizedChanged(memorized()); },
        Qt::DirectConnection);
}

void KeywordMemorizer::setKeyword(const QString& keyword) {
    if (keyword == keyword_) {
        return;
    }
    keyword_ = keyword;
    Q_EMIT keywordChanged(keyword_);
}

bool KeywordMemorizer::memorized() const {
    return MEMORIZED_KEYWORDS.count(keyword_) > 0;
}

void KeywordMemorizer::memorize() {
    if (MEMORIZED_KEYWORDS.insert(keyword_).second) {
        Q_EMIT memorizedChanged(true);
    }
}

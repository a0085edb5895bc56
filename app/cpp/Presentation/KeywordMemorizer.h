#pragma once

#include <QObject>
#include <QString>

// Tells QML whether its keyword has been memorised in this run, by this or any other memoriser
// (for example a hint that was already shown). The memorised keywords are MEMORIZED_KEYWORDS.
// GUI thread only.
class KeywordMemorizer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY keywordChanged)
    Q_PROPERTY(bool memorized READ memorized NOTIFY memorizedChanged)

public:
    explicit KeywordMemorizer(QObject* parent = nullptr);

    QString keyword() const { return keyword_; }
    void setKeyword(const QString& keyword);

    // An empty keyword is looked up like any other.
    bool memorized() const;

    // Other memorisers holding the same keyword are not notified; they read it as memorised
    // from now on.
    Q_INVOKABLE void memorize();

Q_SIGNALS:
    void keywordChanged(QString keyword);
    void memorizedChanged(bool memorized);

private:
    QString keyword_;
};

/*
 * Two QObject value holders that QML can bind to, one for the origin and spacing of the knob area
 * and one for the caption style. No property has a WRITE accessor, so values enter only from C++,
 * through setValues or setFromCatalogue. Until the first such call the getters return the defaults
 * below, and each field has its own change signal.
 */
#pragma once

// Where a block's knob area starts on its panel picture and how its captions are drawn, both
// read from the asset catalogue when the parameters model learns its node. GUI thread only.

#include <QColor>
#include <QFont>
#include <QObject>

class AssetsProvider;

// A QObject cannot be copied, so the parameters model hands out a pointer to its one instance and
// refills that instance in place.
class ParametersLayout : public QObject {
    Q_OBJECT
    Q_PROPERTY(int x READ x NOTIFY xChanged)
    Q_PROPERTY(int y READ y NOTIFY yChanged)
    Q_PROPERTY(int horizontalSpacing READ horizontalSpacing NOTIFY horizontalSpacingChanged)
    Q_PROPERTY(int verticalSpacing READ verticalSpacing NOTIFY verticalSpacingChanged)

public:
    int x() const { return x_; }
    int y() const { return y_; }
    int horizontalSpacing() const { return horizontalSpacing_; }
    int verticalSpacing() const { return verticalSpacing_; }

    // Stores each value in turn, signalling only those that changed.
    void setValues(int x, int y, int horizontalSpacing, int verticalSpacing);
    // The values of catalogue key `key`.
    void setFromCatalogue(const AssetsProvider& assets, const QString& key);

Q_SIGNALS:
    void xChanged(int x);
    void yChanged(int y);
    void horizontalSpacingChanged(int spacing);
    void verticalSpacingChanged(int spacing);

private:
    // As the fields start at 0, a catalogue value of 0 in the first fill sends no signal; bindings
    // already hold that number.
    int x_ = 0;
    int y_ = 0;
    int horizontalSpacing_ = 0;
    int verticalSpacing_ = 0;
};

class ParameterLabel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Positions position READ position NOTIFY positionChanged)
    Q_PROPERTY(int inset READ inset NOTIFY insetChanged)
    Q_PROPERTY(int shadowSamples READ shadowSamples NOTIFY shadowSamplesChanged)
    Q_PROPERTY(QFont font READ font NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY shadowColorChanged)
    Q_PROPERTY(bool shadowEnabled READ shadowEnabled NOTIFY shadowEnabledChanged)
    Q_PROPERTY(bool uppercase READ uppercase NOTIFY uppercaseChanged)

public:
    enum Positions { TopPosition = 0, BottomPosition = 1 };
    Q_ENUM(Positions)

private:
    // Placed after Positions because it uses that enum as a member type.
    struct Style {
        Positions position = TopPosition;
        int inset = 0;
        // 0 only until the first fill: setFromCatalogue passes a fixed 25, whatever the key.
        int shadowSamples = 0;
        QFont font;
        // A default-built QColor is invalid, so the first valid colour differs from it and is
        // signalled.
        QColor color;
        QColor shadowColor;
        bool shadowEnabled = false;
        bool uppercase = false;
    };

public:

    Positions position() const { return style_.position; }
    int inset() const { return style_.inset; }
    int shadowSamples() const { return style_.shadowSamples; }
    QFont font() const { return style_.font; }
    QColor color() const { return style_.color; }
    QColor shadowColor() const { return style_.shadowColor; }
    bool shadowEnabled() const { return style_.shadowEnabled; }
    bool uppercase() const { return style_.uppercase; }

    // Stores each value in turn, in declaration order, signalling only those that changed.
    void setValues(Positions position, int inset, int shadowSamples, const QFont& font, const QColor& color,
                   const QColor& shadowColor, bool shadowEnabled, bool uppercase);
    // Needs an existing catalogue, so the parameters model calls it only when its assets pointer
    // is set.
    void setFromCatalogue(const AssetsProvider& assets, const QString& key);

Q_SIGNALS:
    void positionChanged(Positions position);
    void insetChanged(int inset);
    void shadowSamplesChanged(int shadowSamples);
    void fontChanged(QFont font);
    void colorChanged(QColor color);
    void shadowColorChanged(QColor shadowColor);
    void shadowEnabledChanged(bool shadowEnabled);
    void uppercaseChanged(bool uppercase);

private:
    Style style_;
};

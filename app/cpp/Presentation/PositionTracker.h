#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>

// Reports where a point of the target item is in global (screen) coordinates and keeps it up to
// date while the target or any of its ancestors up to `root` (exclusive; to the top of the item
// tree when `root` is null) moves or gets another parent. GUI thread only.
class PositionTracker : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QQuickItem* root READ root WRITE setRoot NOTIFY rootChanged)
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)
    Q_PROPERTY(PositionTracker::Origin origin READ origin WRITE setOrigin NOTIFY originChanged)

public:
    // The point of the target that is reported.
    enum class Origin {
        TopLeft = 0,
        TopMiddle,
        TopRight,
        MiddleLeft,
        Center,
        MiddleRight,
        BottomLeft,
        BottomMiddle,
        BottomRight,
    };
    Q_ENUM(Origin)

    // The fractions of the target's width and height added to its top-left corner, by origin.
    struct OriginFraction {
        double width;
        double height;
    };
    static constexpr std::array<OriginFraction, 9> originFractions{{
        {0.0, 0.0},
        {0.5, 0.0},
        {1.0, 0.0},
        {0.0, 0.5},
        {0.5, 0.5},
        {1.0, 0.5},
        {0.0, 1.0},
        {0.5, 1.0},
        {1.0, 1.0},
    }};

    explicit PositionTracker(QObject* parent = nullptr);
    ~PositionTracker() override;

    // Neither item is owned; each reads as null once it is destroyed.
    QQuickItem* target() const { return target_.data(); }
    void setTarget(QQuickItem* target);
    QQuickItem* root() const { return root_.data(); }
    void setRoot(QQuickItem* root);

    QPointF position() const { return position_; }

    Origin origin() const { return origin_; }
    // A value that is not one of the nine origins is refused: the origin stays as it is.
    void setOrigin(Origin origin);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void targetChanged(const QQuickItem* target);
    void rootChanged(const QQuickItem* root);
    void positionChanged(QPointF position);
    void originChanged(PositionTracker::Origin origin);

private:
    // One tracked item (the target at index 0, then its ancestors) with what connects it to
    // this tracker.
    struct Entry {
        QPointer<QQuickItem> item;
        QMetaObject::Connection xChanged;
        QMetaObject::Connection yChanged;
        QMetaObject::Connection parentChanged;
    };

    void rebuild();
    void track(QQuickItem* item, std::size_t depth);
    void reparented(std::size_t depth, QQuickItem* newParent);
    // Drops the entries from index `count` on.
    void keepEntries(std::size_t count);
    void updatePosition();

    QPointer<QQuickItem> target_;
    QPointer<QQuickItem> root_;
    QPointF position_;
    Origin origin_ = Origin::TopLeft;
    std::vector<Entry> chain_;
};

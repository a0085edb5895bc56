#include "Presentation/PositionTracker.h"

#include <QtGlobal>

PositionTracker::PositionTracker(QObject* parent) : QObject(parent) {
    connect(this, &PositionTracker::targetChanged, this, &PositionTracker::rebuild, Qt::DirectConnection);
    connect(this, &PositionTracker::rootChanged, this, &PositionTracker::rebuild, Qt::DirectConnection);
    connect(this, &PositionTracker::originChanged, this, &PositionTracker::updatePosition, Qt::DirectConnection);
}

PositionTracker::~PositionTracker() {
    keepEntries(0);
}

void PositionTracker::setTarget(QQuickItem* target) {
    if (target == target_) {
        return;
    }
    target_ = target;
    Q_EMIT targetChanged(target_.data());
}

void PositionTracker::setRoot(QQuickItem* root) {
    if (root == root_) {
        return;
    }
    root_ = root;
    Q_EMIT rootChanged(root_.data());
}

void PositionTracker::setOrigin(Origin origin) {
    const auto index = static_cast<std::size_t>(origin);
    if (index >= originFractions.size()) {
        qWarning("PositionTracker: origin %d is not a known origin; the origin stays as it is",
                 static_cast<int>(origin));
        return;
    }
    if (origin == origin_) {
        return;
    }
    origin_ = origin;
    Q_EMIT originChanged(origin_);
}

void PositionTracker::componentComplete() {
    rebuild();
}

// The position is cleared silently: a new target's position is announced right after, and a
// cleared target leaves the last announced position standing.
void PositionTracker::rebuild() {
    keepEntries(0);
    position_ = QPointF();
    if (target_.isNull()) {
        return;
    }
    track(target_.data(), 0);
    updatePosition();
}

void PositionTracker::track(QQuickItem* item, std::size_t depth) {
    for (; item != nullptr && item != root_; item = item->parentItem(), ++depth) {
        Entry entry;
        entry.item = item;
        entry.xChanged = connect(item, &QQuickItem::xChanged, this, &PositionTracker::updatePosition);
        entry.yChanged = connect(item, &QQuickItem::yChanged, this, &PositionTracker::updatePosition);
        entry.parentChanged = connect(item, &QQuickItem::parentChanged, this,
                                      [this, depth](QQuickItem* newParent) { reparented(depth, newParent); });
        chain_.push_back(entry);
    }
}

// The position is left as it is until the next move of a tracked item.
void PositionTracker::reparented(std::size_t depth, QQuickItem* newParent) {
    keepEntries(depth + 1);
    track(newParent, depth + 1);
}

void PositionTracker::keepEntries(std::size_t count) {
    for (std::size_t index = count; index < chain_.size(); ++index) {
        disconnect(chain_[index].xChanged);
        disconnect(chain_[index].yChanged);
        disconnect(chain_[index].parentChanged);
    }
    if (count < chain_.size()) {
        chain_.resize(count);
    }
}

void PositionTracker::updatePosition() {
    const QQuickItem* target = target_.data();
    if (target == nullptr) {
        return;
    }
    const QQuickItem* parent = target->parentItem();
    const QPointF topLeft = parent != nullptr ? parent->mapToGlobal(target->position()) : target->position();
    const OriginFraction& fraction = originFractions[static_cast<std::size_t>(origin_)];
    const QPointF point = topLeft + QPointF(target->width() * fraction.width, target->height() * fraction.height);
    if (point != position_) {
        position_ = point;
        Q_EMIT positionChanged(position_);
    }
}

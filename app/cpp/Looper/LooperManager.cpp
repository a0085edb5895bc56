/*
 * Passes looper commands straight to the looper service and mirrors what the service reports back.
 * The commands change nothing here: volume, position side and stored data wait for a report, which
 * reaches onLooperDataChanged through the subscription made in the constructor. A report that
 * moves the looper to the other side of the signal chain also swaps the queued snackbar message.
 */
#include "Looper/LooperManager.h"

#include <cmath>

#include "Mailbox/SnackbarMessageMailboxBackend.h"

namespace {

bool isPre(vlx::BVSLooperPosition position) {
    return position == vlx::BVSLooperPosition::InstrumentPre || position == vlx::BVSLooperPosition::MicLinePre;
}

vlx::LooperData initialLooperData() {
    vlx::LooperData data;
    data.volume = 0.0f;
    // A post position agrees with isPrePosition_ starting as false, so a first report from the
    // post side queues no message.
    data.position = vlx::BVSLooperPosition::InstrumentPost;
    return data;
}

} // namespace

LooperManager::LooperManager(ILooperManager* looper, QObject* parent, SnackbarMessageMailboxBackend& mailbox)
    : QObject(parent), looper_(looper), looperData_(initialLooperData()), mailbox_(mailbox) {
    looper_->subscribeLooperDataChanged(
        this, [this](const vlx::LooperData& data) { onLooperDataChanged(data); });
}

float LooperManager::volumePct() const {
    // Volume 1 gives exactly 100 and the minimum gives 0.
    const float scaled = (volume_ - kMinVolume) / (kMaxVolume - kMinVolume) * 100.0f;
    return std::trunc(scaled);
}

void LooperManager::setActive(bool active) {
    isActive_ = active;
    Q_EMIT looperActiveChanged();
}

void LooperManager::setVolume(float volume) {
    looper_->setVolume(volume);
}
void LooperManager::incrementVolume() {
    looper_->incrementVolume();
}
void LooperManager::decrementVolume() {
    looper_->decrementVolume();
}
void LooperManager::recDub() {
    looper_->recDub();
}
void LooperManager::playStop() {
    looper_->playStop();
}
void LooperManager::oneShot() {
    looper_->oneShot();
}
void LooperManager::undo() {
    looper_->undo();
}
void LooperManager::halfSpeedToggle() {
    looper_->halfSpeedToggle();
}
void LooperManager::fwdRwdToggle() {
    looper_->fwdRwdToggle();
}
void LooperManager::setPosition(vlx::BVSLooperPosition position) {
    looper_->setPosition(position);
}

void LooperManager::onLooperDataChanged(const vlx::LooperData& data) {
    // `!=` is true when either side is NaN, so a NaN report is always announced.
    if (data.volume != volume_) {
        volume_ = data.volume;
        Q_EMIT looperVolumeChanged(volume_);
    }
    // Sides are compared, not positions: going from InstrumentPre to MicLinePre queues nothing.
    const bool pre = isPre(data.position);
    if (pre != isPrePosition_) {
        isPrePosition_ = pre;
        // Only the message of the side the looper is on now stays queued.
        auto& mailbox = mailbox_;
        if (pre) {
            mailbox.discard(MailboxEventType::LooperPositionPost);
            mailbox.post(MailboxEventType::LooperPositionPre);
        } else {
            mailbox.discard(MailboxEventType::LooperPositionPre);
            mailbox.post(MailboxEventType::LooperPositionPost);
        }
    }
    // Stored last, so a directly connected looperVolumeChanged handler still reads the previous
    // looperData(). looperDataChanged follows every report, even an identical one.
    looperData_ = data;
    Q_EMIT looperDataChanged();
}

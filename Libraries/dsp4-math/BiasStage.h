#pragma once

// The envelope bias of the fuzz stages: a level follower whose attack and release run side by
// side (the larger follower wins), subtracted times a depth from the signal with a fixed offset:
//
//   e = max(e (1 - ka) + |x| ka,  e (1 - kr) + |x| kr);  y = x + offset - e depth
//
// with ka = exp(-1 / (rate attack)) and kr = exp(-1 / (rate release)), taken once per block so
// a time change applies from the next block. The envelope carries over between blocks. Audio
// thread of the owning algorithm; no allocation.
class BiasStage {
public:
    BiasStage(float sampleRate, float attackSec, float releaseSec, float offset, float depth)
        : sampleRate_(sampleRate), attackSec_(attackSec), releaseSec_(releaseSec), offset_(offset), depth_(depth) {}

    // out may be first itself.
    void process(const float* first, const float* last, float* out);

    void setTimes(float attackSec, float releaseSec) {
        attackSec_ = attackSec;
        releaseSec_ = releaseSec;
    }
    void setOffset(float offset) { offset_ = offset; }
    void setDepth(float depth) { depth_ = depth; }
    void reset() { envelope_ = 0.0f; }
    float envelope() const { return envelope_; }

private:
    float sampleRate_;
    float attackSec_;
    float releaseSec_;
    float offset_;
    float depth_;
    float envelope_ = 0.0f;
};

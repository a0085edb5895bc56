/*
 * Picks one up and down filter pair by factor and order, and runs matching filters of two samplers
 * together. Every variant lives inside the object; the constructor points the base pointers at one
 * pair and records its index. The pointers serve virtual calls, while the index lets the pair
 * functions recover the concrete type and reach the vector kernels.
 */
#include "dsp4-math/UpDownSampler.h"

#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-utility/VelmarLogger.h"

// The header declares these extern, so code using the block kernels links against the
// instantiations here.
template class UpDownSampler::SectionCascade<3>;
template class UpDownSampler::SectionCascade<4>;
template class UpDownSampler::SectionCascade<5>;
template class UpDownSampler::SectionCascade<6>;
template class UpDownSampler::SectionCascade<6, SectionSumOrder::oldestFirst>;
// The second argument is the lane count: one for a single sampler's chunks, two for a pair of
// samplers.
template struct UpDownSampler::ChunkPass<3, 1>;
template struct UpDownSampler::ChunkPass<3, 2>;
template struct UpDownSampler::ChunkPass<4, 1>;
template struct UpDownSampler::ChunkPass<4, 2>;
template struct UpDownSampler::ChunkPass<5, 1>;
template struct UpDownSampler::ChunkPass<5, 2>;
template struct UpDownSampler::ChunkPass<6, 1>;
template struct UpDownSampler::ChunkPass<6, 2>;

UpDownSampler::UpDownSampler(int blockSize, int factor, int order)
    : blockSize_(blockSize < 0 ? 0 : blockSize), factor_(factor < 1 ? 1 : factor),
      upsampledSize_(blockSize_ * factor_) {
    const bool small = blockSize_ <= kSmallBlockSize;
    // The key is unique only while order stays below 100: factor 1 with order 108 would also give
    // 208. The limits also keep the product from overflowing.
    const bool keyable = factor >= 0 && factor < 100 && order >= 0 && order < 100;
    switch (keyable ? factor * 100 + order : -1) {
    case 208:
        small ? select<UpSampleFilter28SBS>() : select<UpSampleFilter28>();
        break;
    case 212:
        small ? select<UpSampleFilter212SBS>() : select<UpSampleFilter212>();
        break;
    case 306:
        select<UpSampleFilter36>();
        break;
    case 310:
        small ? select<UpSampleFilter310SBS>() : select<UpSampleFilter310>();
        break;
    case 406:
        select<UpSampleFilter46>();
        break;
    case 410:
        small ? select<UpSampleFilter410SBS>() : select<UpSampleFilter410>();
        break;
    case 412:
        small ? select<UpSampleFilter412SBS>() : select<UpSampleFilter412>();
        break;
    case 506:
        select<UpSampleFilter56>();
        break;
    case 510:
        small ? select<UpSampleFilter510SBS>() : select<UpSampleFilter510>();
        break;
    case 810:
        small ? select<UpSampleFilter810SBS>() : select<UpSampleFilter810>();
        break;
    default:
        VLX_LOG_ERROR("invalid combination: %d, %d", factor, order);
        select<UpSampleFilter310>();
        break;
    }
}

template <typename Filter> void UpDownSampler::select() {
    forEachVariant(
        [this](auto index) {
            // An SBS twin shares its table but differs in type through the bool argument, so
            // exactly one index matches.
            if constexpr (std::is_same_v<std::tuple_element_t<index, Variants>, Pair<Filter>>) {
                auto& pair = std::get<index>(variants_);
                upFilter_ = &pair.up;
                downFilter_ = &pair.down;
                selected_ = index;
            }
        },
        std::make_index_sequence<std::tuple_size_v<Variants>>{});
}

void UpDownSampler::upFilterPair(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples) {
    // Different indices mean different filter types, perhaps with unequal section counts, which
    // cannot share lanes.
    if (a.selected_ != b.selected_) {
        a.upFilter_->process(aWork, aWork + samples, aWork);
        b.upFilter_->process(bWork, bWork + samples, bWork);
        return;
    }
    withPair(a.selected_, [&](auto index) {
        auto& aUp = std::get<index>(a.variants_).up;
        auto& bUp = std::get<index>(b.variants_).up;
        using Filter = std::decay_t<decltype(aUp)>;
        const ChunkLane<Filter::kSectionCount> lanes[2] = {lane(aUp, aWork), lane(bUp, bWork)};
        // The sections run through the base cascade, which applies no input gain, so the gain has
        // to go over the samples first. Lanes of plain cascades carry a null gain pointer.
        ChunkPass<Filter::kSectionCount, 2>::scaleInput(lanes, 0, samples);
        ChunkPass<Filter::kSectionCount, 2>::runAlone(lanes, 0, samples);
    });
}

// The down filters keep states of their own, apart from the up filters', so both directions carry
// on independently between blocks. The two work buffers must not overlap.
void UpDownSampler::downFilterPair(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples) {
    if (a.selected_ != b.selected_) {
        a.downFilter_->process(aWork, aWork + samples, aWork);
        b.downFilter_->process(bWork, bWork + samples, bWork);
        return;
    }
    withPair(a.selected_, [&](auto index) {
        auto& aDown = std::get<index>(a.variants_).down;
        auto& bDown = std::get<index>(b.variants_).down;
        using Filter = std::decay_t<decltype(aDown)>;
        const ChunkLane<Filter::kSectionCount> lanes[2] = {lane(aDown, aWork), lane(bDown, bWork)};
        ChunkPass<Filter::kSectionCount, 2>::scaleInput(lanes, 0, samples);
        ChunkPass<Filter::kSectionCount, 2>::runAlone(lanes, 0, samples);
    });
}

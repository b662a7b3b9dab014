// The span kernels built for processors with AVX2 (this unit alone is compiled
// for it): eight pixels a step where a row has them, the same pixels as the
// four-pixel kernels. SetUpQuad picks these only where the processor has AVX2.
#include "SpanKernels.h"

#ifndef __AVX2__
#error "SpanFillWide.cpp is built for AVX2"
#endif

namespace {

template <int blend, int tint>
LunaInternal::QuadFill Pick(bool axis) {
    return axis ? FillRows<blend, tint, true> : FillRows<blend, tint, false>;
}

template <int blend>
LunaInternal::QuadFill PickTint(int tint, bool axis) {
    switch (tint) {
    case kWhite: return Pick<blend, kWhite>(axis);
    case kAlphaOnly: return Pick<blend, kAlphaOnly>(axis);
    default: return Pick<blend, kFull>(axis);
    }
}

}  // namespace

namespace LunaInternal {

QuadFill WideFill(int blend, int tint, bool axis) {
    switch (blend) {
    case LUNA_BLEND_ADD: return PickTint<LUNA_BLEND_ADD>(tint, axis);
    case LUNA_BLEND_MUL: return PickTint<LUNA_BLEND_MUL>(tint, axis);
    default: return PickTint<LUNA_BLEND_NORMAL>(tint, axis);
    }
}

}  // namespace LunaInternal

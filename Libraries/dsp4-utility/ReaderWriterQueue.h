#pragma once

// The single-producer, single-consumer queue of the in-memory frame pipes and of the worker's
// task queue (moodycamel::ReaderWriterQueue). Include it through this header only, never
// <readerwriterqueue/...> directly, so that ThreadSanitizer sees how the queue hands elements
// over.
//
// The queue orders its element accesses with standalone fences, which GCC's ThreadSanitizer
// does not model: it would report every hand-over as a race. The queue's own header annotates
// those fences for clang only, so GCC builds get the same annotations here: every release fence
// is a happens-before edge to every later acquire fence, through one address shared by all
// queues. That is coarser than the fences themselves (it can hide a race between two threads
// that both use some queue) but never reports a race that is not there.
#if defined(AE_TSAN_ANNOTATE_RELEASE)
#error "dsp4-utility/ReaderWriterQueue.h must come before any readerwriterqueue header"
#endif
#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
extern "C" void AnnotateHappensBefore(const char* file, int line, void* address);
extern "C" void AnnotateHappensAfter(const char* file, int line, void* address);
namespace vlx::tsan {
inline int queueFenceToken;
} // namespace vlx::tsan
#define AE_TSAN_ANNOTATE_RELEASE() AnnotateHappensBefore(__FILE__, __LINE__, &::vlx::tsan::queueFenceToken)
#define AE_TSAN_ANNOTATE_ACQUIRE() AnnotateHappensAfter(__FILE__, __LINE__, &::vlx::tsan::queueFenceToken)
#endif
#include <readerwriterqueue/readerwriterqueue.h>

#pragma once

namespace vlx {

class PresetHandler;
class TaskQueue;
struct ModelRefs;

// The application's entry to the preset area. Its requests become tasks on the worker queue
// that run steps of PresetHandler; its direct queries read the current-preset model through
// ModelRefs on the caller's thread.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used once the core object is complete.
class PresetInterface {
public:
    PresetInterface(PresetHandler* handler, TaskQueue* taskQueue, ModelRefs* modelRefs)
        : handler_(handler), taskQueue_(taskQueue), modelRefs_(modelRefs) {}

    PresetInterface(const PresetInterface&) = delete;
    PresetInterface& operator=(const PresetInterface&) = delete;

private:
    [[maybe_unused]] PresetHandler* handler_;
    [[maybe_unused]] TaskQueue* taskQueue_;
    [[maybe_unused]] ModelRefs* modelRefs_;
};

} // namespace vlx

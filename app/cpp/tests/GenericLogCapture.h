#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/spdlog.h>

#include "Logging/AppLogger.h"

// Collects the message text of every record of the Generic logger while it lives.
class GenericLogCapture {
public:
    GenericLogCapture() {
        AppLogger::instance();
        const auto logger = spdlog::get("Generic");
        if (logger && !logger->sinks().empty()) {
            dist_ = std::dynamic_pointer_cast<spdlog::sinks::dist_sink_mt>(logger->sinks().front());
        }
        if (dist_) {
            dist_->add_sink(sink_);
        }
    }
    ~GenericLogCapture() {
        if (dist_) {
            dist_->remove_sink(sink_);
        }
    }

    bool attached() const { return dist_ != nullptr; }
    std::vector<std::string> take() { return sink_->take(); }

private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::vector<std::string> take() {
            const std::lock_guard<std::mutex> lock(mutex_);
            return std::exchange(lines_, {});
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            lines_.emplace_back(message.payload.data(), message.payload.size());
        }
        void flush_() override {}

    private:
        std::vector<std::string> lines_; // guarded by the base sink's mutex_
    };

    std::shared_ptr<Sink> sink_ = std::make_shared<Sink>();
    std::shared_ptr<spdlog::sinks::dist_sink_mt> dist_;
};

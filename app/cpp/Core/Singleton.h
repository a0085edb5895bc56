#pragma once

// A process-wide object created on first use and never destroyed before exit (so it outlives every
// static and thread that may still reach it at shutdown). First use is thread-safe. The derived
// class keeps its constructor private and befriends Singleton<itself>.
template <typename T> class Singleton {
public:
    static T& instance() {
        static T* const object = new T();
        return *object;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;
};

#pragma once

#include <utility>

// One process-wide service that tests may replace: the failure reporter, the modal windows,
// the launcher, the file faults. Get() is nullptr until something is installed; each user
// decides what that means (usually: the real thing).
template <typename Service>
class Installed {
public:
    static Service* Get() { return Slot(); }
    // Installs service (nullptr: none) and returns the one it replaces.
    static Service* Install(Service* service) { return std::exchange(Slot(), service); }

private:
    static Service*& Slot()
    {
        static Service* service = nullptr;
        return service;
    }
};

// Installs a service for as long as the object lives, then puts back the one before.
// Test doubles derive from it.
template <typename Service>
class ScopedInstall {
public:
    explicit ScopedInstall(Service* service) : previous_(Installed<Service>::Install(service)) {}
    ~ScopedInstall() { Installed<Service>::Install(previous_); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Service* previous_;
};

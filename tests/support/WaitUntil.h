#pragma once
#include <functional>

// Runs the event loop until cond holds or ms have passed; returns cond's last value.
bool WaitUntil(const std::function<bool()>& cond, int ms = 5000);

#pragma once
#include <functional>

// Runs the event loop until cond holds or ms have passed; returns cond's last value.
bool WaitUntil(const std::function<bool()>& cond, int ms = 5000);

// Runs the event loop for ms, for what a window system does after a show or a click.
void Settle(int ms = 80);

#pragma once

#include <functional>

// Runs work on a thread of its own and calls pause on the calling thread every few ms meanwhile (at
// least once), so that the caller can let the windows paint while work runs; returns once work has
// returned. Work must touch nothing that pause lets run: in particular no connection the windows
// use, and what pause lets run must touch nothing work uses.
void runApart(const std::function<void()> &work, const std::function<void()> &pause);
